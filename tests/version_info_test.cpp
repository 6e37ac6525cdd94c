// version_info_test PROGRAM VERSION: PROGRAM's version resource, read back
// as a Windows program reads it (GetFileVersionInfoW), gives VERSION
// (MAJOR.MINOR.PATCH) as its file and product version, in numbers and in
// words, and names the product and the file.
#include <cstdio>
#include <cwchar>
#include <vector>

#include <windows.h>

#include <shellapi.h> // after windows.h, which it needs

namespace {

int failures;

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
    if (argv == nullptr || argc != 3) {
        std::fprintf(stderr, "usage: version_info_test PROGRAM VERSION\n");
        return 99;
    }
    const wchar_t *program = argv[1], *version = argv[2];
    unsigned major, minor, patch;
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
    const DWORD want_ms = MAKELONG(minor, major), want_ls = MAKELONG(0, patch);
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

    const struct {
        const wchar_t *name, *want;
    } strings[] = {
        {L"FileVersion", version},
        {L"ProductVersion", version},
        {L"ProductName", L"codexplain"},
        {L"OriginalFilename", L"codexplain.exe"},
    };
    for (const auto &s : strings) {
        wchar_t path[64];
        std::swprintf(path, std::size(path), L"\\StringFileInfo\\040904B0\\%ls",
                      s.name);
        wchar_t *value;
        if (!VerQueryValueW(info.data(), path,
                            reinterpret_cast<void **>(&value), &length) ||
            length == 0) {
            value = const_cast<wchar_t *>(L"(none)");
        }
        if (std::wcscmp(value, s.want) != 0) {
            char what[64];
            std::snprintf(what, sizeof what, "%ls", s.name);
            fail(what, value, s.want);
        }
    }
    if (failures == 0)
        std::printf("%ls carries version %ls\n", program, version);
    return failures == 0 ? 0 : 1;
}
