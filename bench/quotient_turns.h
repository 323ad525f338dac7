// The input of quotient's throughput run: turns of random dividends and
// divisors from one seed, so that every platform's bench reads the same
// bytes; the last answer is "n".
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

inline std::string quotient_turns_text(std::size_t turns)
{
    std::mt19937 random(20261222);
    std::string input;
    char line[64];
    for (std::size_t i = 0; i < turns; ++i) {
        const std::int32_t dividend = static_cast<std::int32_t>(random());
        std::int32_t divisor = 0;
        while (divisor == 0 || (divisor == -1 && dividend == INT32_MIN))
            divisor = static_cast<std::int32_t>(random());
        std::snprintf(line, sizeof line, "%d\n%d\n%c\n", static_cast<int>(dividend), static_cast<int>(divisor),
                      i + 1 == turns ? 'n' : 'j');
        input += line;
    }
    return input;
}
