#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

// A property every input must keep: a violation aborts with the input, which
// libFuzzer then reports and saves.
inline void require(bool condition, const char* what, std::string_view input)
{
    if (condition)
        return;
    std::fprintf(stderr, "property violated: %s\ninput: \"%.*s\"\n", what,
                 static_cast<int>(input.size()), input.data());
    std::abort();
}
