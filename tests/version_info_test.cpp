// version_info_test PROGRAM VERSION: PROGRAM's version resource, read back
// as Explorer reads it (GetFileVersionInfoW), gives VERSION
// (MAJOR.MINOR.PATCH) as its file and product version, in numbers and in
// words, says it is an application, and, in the string block that its
// first \VarFileInfo\Translation names, names the product and the file
// and describes it.
#include <cstdio>
#include <cwchar>
#include <vector>

#include <windows.h>

#include <shellapi.h> // after windows.h, which it needs

namespace {

// Counts the mismatches that do not end the run; main turns a count above zero into exit status 1.
int failures;

// Reports and counts a mismatch but does not stop, so one run can show several wrong fields.
void fail(const char *what, const wchar_t *got, const wchar_t *want)
{
    std::printf("FAIL: %s: got \"%ls\", want \"%ls\"\n", what, got, want);
    ++failures;
}

} // namespace

int main()
{
    // The arguments as Windows holds them, whatever the code page.
    int argc;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    // The null test comes first, since argc is not set when the split fails.
    if (argv == nullptr || argc != 3) {
        std::fprintf(stderr, "usage: version_info_test PROGRAM VERSION\n");
        return 99;
    }
    const wchar_t *program = argv[1], *version = argv[2];
    unsigned major, minor, patch;
    // The result is the number of fields converted, so "1.2" gives 2 and is refused as wrong use,
    // with status 99 rather than a test failure's 1.
    if (std::swscanf(version, L"%u.%u.%u", &major, &minor, &patch) != 3) {
        std::fprintf(stderr, "version_info_test: %ls is no MAJOR.MINOR.PATCH\n",
                     version);
        return 99;
    }

    DWORD ignored;
    const DWORD size = GetFileVersionInfoSizeW(program, &ignored);
    if (size == 0) {
        std::printf("FAIL: %ls has no version resource (error %lu)\n", program,
                    GetLastError());
        return 1;
    }
    // Owns the whole resource. VerQueryValueW hands out pointers into this block, not copies, so
    // it must stay alive and unresized while fixed, translations and value are in use.
    std::vector<char> info(size);
    if (!GetFileVersionInfoW(program, 0, size, info.data())) {
        std::printf("FAIL: GetFileVersionInfoW: error %lu\n", GetLastError());
        return 1;
    }

    VS_FIXEDFILEINFO *fixed;
    UINT length;
    if (!VerQueryValueW(info.data(), L"\\", reinterpret_cast<void **>(&fixed),
                        &length) ||
        length < sizeof *fixed) {
        std::printf("FAIL: no fixed file information\n");
        return 1;
    }
    // MAKELONG takes the low word first, so minor comes before major. Version 1.2.3 gives want_ms
    // 0x00010002 and want_ls 0x00030000, the fourth part being 0.
    const auto want_ms = static_cast<DWORD>(MAKELONG(minor, major)),
               want_ls = static_cast<DWORD>(MAKELONG(0, patch));
    wchar_t got[64], want[64];
    std::swprintf(want, std::size(want), L"%u.%u.%u.0", major, minor, patch);
    const struct {
        const char *what;
        DWORD ms, ls;
    } numbers[] = {
        {"file version", fixed->dwFileVersionMS, fixed->dwFileVersionLS},
        {"product version", fixed->dwProductVersionMS,
         fixed->dwProductVersionLS},
    };
    for (const auto &n : numbers) {
        if (n.ms != want_ms || n.ls != want_ls) {
            std::swprintf(got, std::size(got), L"%u.%u.%u.%u", HIWORD(n.ms),
                          LOWORD(n.ms), HIWORD(n.ls), LOWORD(n.ls));
            fail(n.what, got, want);
        }
    }
    // From here want is reused for the file type; the loop above has finished with the version
    // text in it.
    if (fixed->dwFileType != VFT_APP) {
        std::swprintf(got, std::size(got), L"%lu", fixed->dwFileType);
        std::swprintf(want, std::size(want), L"%lu (VFT_APP)",
                      static_cast<unsigned long>(VFT_APP));
        fail("file type", got, want);
    }

    // The language and code page whose strings Explorer shows.
    struct translation {
        // Two 16-bit words in the order the resource stores them. The value may hold several such
        // pairs; only the first is read.
        WORD language, code_page;
    } *translations;
    if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void **>(&translations), &length) ||
        length < sizeof *translations) {
        std::printf("FAIL: no \\VarFileInfo\\Translation\n");
        return 1;
    }
    wchar_t block[64];
    // String blocks are named by eight hex digits, language then code page, so the zero padding
    // matters: 0x0409 and 0x04B0 give \StringFileInfo\040904B0.
    std::swprintf(block, std::size(block), L"\\StringFileInfo\\%04X%04X",
                  translations->language, translations->code_page);

    // (A null want: any text but an empty one.)
    const struct {
        const wchar_t *name, *want;
    } strings[] = {
        {L"FileVersion", version},
        {L"ProductVersion", version},
        {L"ProductName", L"codexplain"},
        {L"OriginalFilename", L"codexplain.exe"},
        {L"FileDescription", nullptr},
    };
    // The version strings must equal the argument as typed, without the fourth ".0" that the
    // numeric report adds.
    for (const auto &s : strings) {
        wchar_t path[128];
        std::swprintf(path, std::size(path), L"%ls\\%ls", block, s.name);
        wchar_t *value;
        // The order of the tests matters: value is read only once the query has succeeded with a
        // length above zero. A missing string and an empty one both become "(none)".
        if (!VerQueryValueW(info.data(), path,
                            reinterpret_cast<void **>(&value), &length) ||
            length == 0 || value[0] == L'\0') {
            value = const_cast<wchar_t *>(L"(none)");
        }
        // A null want is sorted out first, because wcscmp must not be given a null pointer.
        if (s.want == nullptr ? std::wcscmp(value, L"(none)") == 0
                              : std::wcscmp(value, s.want) != 0) {
            char what[160];
            // fail takes its label as narrow text, so the wide path is converted, and cut if it
            // outgrows the buffer.
            std::snprintf(what, sizeof what, "%ls", path);
            fail(what, value, s.want == nullptr ? L"a text" : s.want);
        }
    }
    if (failures == 0)
        std::printf("%ls carries version %ls\n", program, version);
    return failures == 0 ? 0 : 1;
}
