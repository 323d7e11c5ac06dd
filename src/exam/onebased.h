#pragma once

#include <array>
#include <cassert>
#include <cstddef>

namespace tentor {

// A fixed array indexed 1 to N, as the slots (1 to 40) and answers (1 to 5) are numbered.
template <typename T, std::size_t N> class OneBased {
public:
    T& operator[](std::size_t i) {
        assert(i >= 1 && i <= N);
        return items_[i - 1];
    }
    const T& operator[](std::size_t i) const {
        assert(i >= 1 && i <= N);
        return items_[i - 1];
    }
    static constexpr std::size_t size() { return N; }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    friend bool operator==(const OneBased&, const OneBased&) = default;

private:
    std::array<T, N> items_{};
};

} // namespace tentor
