// codexplain: print the text that APR gives for a numeric status code.
//
//     $ codexplain 70014
//     70014: End of file found

#include <cerrno>
#include <cstdio>

#include <apr_errno.h>
#include <apr_general.h>
#include <apr_pools.h>

#include "parse_code.h"

namespace {

// The one pool of the process.  APR wants it to exist; the tool allocates
// nothing from it, and the end of the process releases it.
apr_pool_t *process_pool;

// Prints "CODE: TEXT" on standard output; returns fprintf's result, with
// errno set by the write where it failed.
int report_status(apr_status_t code)
{
    char text[200];

    apr_strerror(code, text, sizeof text);
    // errno judges this write alone, not what the look-up left behind.
    errno = 0;
    return std::fprintf(stdout, "%d: %s\n", code, text);
}

// Every failure line, in the manner of err(3): "NAME: WHAT: REASON" on
// standard error, REASON being APR's text for STATUS (an errno value is
// one); gives the exit status of a failure.
int fail(const char *name, const char *what, apr_status_t status)
{
    char text[200];

    apr_strerror(status, text, sizeof text);
    std::fprintf(stderr, "%s: %s: %s\n", name, what, text);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // On Windows APR rebuilds the arguments from the wide command line as
    // UTF-8, so everything below reads the pair as APR leaves it.
    const char *const *args = argv;
    apr_status_t status = apr_app_initialize(&argc, &args, nullptr);

    // The argument vector may be empty (Linux then hands over one empty
    // string instead); never print a null or empty name.
    const char *name = argc > 0 && args[0] != nullptr && args[0][0] != '\0'
                           ? args[0]
                           : "codexplain";

    // Going on after a failed start-up would crash in APR itself.
    if (status != APR_SUCCESS)
        return fail(name, "apr_app_initialize", status);
    status = apr_pool_create_ex(&process_pool, nullptr, nullptr, nullptr);
    if (status != APR_SUCCESS)
        return fail(name, "apr_pool_create_ex", status);

    if (argc != 2) {
        std::fprintf(stderr, "Usage: %s apr-error-code\n", name);
        return 1;
    }

    // A report that never reaches its reader is a failure: the write, the
    // flush and the close of standard output all have to succeed.
    bool written = report_status(codexplain::parse_code(args[1])) >= 0;
    written = std::fclose(stdout) == 0 && written;
    if (!written)
        return fail(name, "cannot write the report", errno != 0 ? errno : EIO);
    return 0;
}
