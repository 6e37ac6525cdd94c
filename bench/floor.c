/*
 * floor: the least a program can do for codexplain's job.  The same three
 * APR calls, the same line, and nothing else: no checks of any kind.
 */
#include <stdio.h>
#include <stdlib.h>

#include <apr_errno.h>
#include <apr_general.h>
#include <apr_pools.h>

int main(int argc, const char *const *argv)
{
    apr_pool_t *pool;
    char text[200];
    apr_status_t code;

    apr_app_initialize(&argc, &argv, NULL);
    apr_pool_create_ex(&pool, NULL, NULL, NULL);
    code = atoi(argv[1]);
    apr_strerror(code, text, sizeof text);
    printf("%d: %s\n", code, text);
    return 0;
}
