#include "engine/base/AdditiveRandom.h"

namespace engine {

namespace {

constexpr size_t kRing = 34;
constexpr int64_t kModulus = 2147483647;
constexpr int kWarmUp = 310;

}

void AdditiveRandom::reseed(unsigned seed)
{
    // The seed is taken as a signed 32-bit number, as the C library takes it.
    int64_t value = static_cast<int32_t>(seed == 0 ? 1 : seed);
    m_values[0] = static_cast<uint32_t>(value);
    for (size_t index = 1; index < 31; ++index) {
        value = (16807 * value) % kModulus;
        if (value < 0)
            value += kModulus;
        m_values[index] = static_cast<uint32_t>(value);
    }
    for (size_t index = 31; index < kRing; ++index)
        m_values[index] = m_values[index - 31];
    m_position = 0;
    for (int draw = 0; draw < kWarmUp; ++draw)
        next();
}

int AdditiveRandom::next()
{
    // m_position holds the oldest value, the one 34 places back.
    uint32_t const value = m_values[(m_position + kRing - 31) % kRing] + m_values[(m_position + kRing - 3) % kRing];
    m_values[m_position] = value;
    m_position = (m_position + 1) % kRing;
    return static_cast<int>(value >> 1);
}

}
