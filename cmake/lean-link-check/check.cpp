// What the tool's code asks of a link: C library calls from C++, through
// an anonymous namespace, a constexpr function and a call through a
// pointer (which some sanitizers check against the C++ runtime's type
// information).
#include <cstdio>
#include <cstring>

namespace {

constexpr int twice(int x) noexcept
{
    return 2 * x;
}

int report(const char *text)
{
    return std::fprintf(stdout, "%s %d\n", text,
                        twice(static_cast<int>(std::strlen(text))));
}

} // namespace

int main()
{
    int (*volatile call)(const char *) = report;
    return call("lean") > 0 ? 0 : 1;
}
