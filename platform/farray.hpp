// Arrays indexed as the program's routines index them: 1-based by default,
// any lower bound on request, and column-major for several dimensions (the
// first index runs fastest).  A formula written with A(I,J,K) can be written
// here as a(i, j, k) and means the same element.
//
//     plat::Array1<float> x(40);              // x(1) .. x(40)
//     plat::Array2<float> m(3, 3);            // m(1,1) .. m(3,3)
//     plat::Array3<float> t(40, 2, 100);      // characteristic (point, level, line)
//     plat::Array1<int> k(plat::Bounds{0, 10}); // k(0) .. k(10)
//     t(1, 1, il) = 0.0f;
//     std::span<float> col = t.span_at(40, 1, 1, il); // t(1..40, 1, il), passed on
//                                                     // like T(1,1,IL) to a routine
//     lapack_call(m.data(), ...);             // contiguous column-major storage
//
// Index checking.  In builds with DORVAK_BOUNDS_CHECK defined (the test build)
// every element access is checked, and an index outside the bounds stops the
// process with a message naming the index and the bounds, so that an index
// read from a file can never write out of bounds unnoticed.  In the release
// build the check is compiled out; code that takes an index from input must
// check it with in_bounds() and refuse it with its own message.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <vector>

namespace plat {

#ifdef DORVAK_BOUNDS_CHECK
inline constexpr bool kBoundsCheck = true;
#else
inline constexpr bool kBoundsCheck = false;
#endif

/// Bounds of one dimension, lo..hi inclusive (empty when hi < lo).
struct Bounds {
    long lo = 1;
    long hi = 0;
    constexpr long extent() const noexcept { return hi >= lo ? hi - lo + 1 : 0; }
};

[[noreturn]] inline void bounds_failure(int dim, long index, Bounds b) noexcept {
    std::fprintf(stderr, "array index out of bounds: dimension %d index %ld not in %ld..%ld\n", dim, index,
                 b.lo, b.hi);
    std::abort();
}

/// An array of rank R with elements of type T, contiguous and column-major.
template <class T, int R>
class FArray {
    static_assert(R >= 1 && R <= 7, "rank 1 to 7");
    static_assert(!std::is_same_v<T, bool>, "logical arrays hold int or char: std::vector<bool> has no element storage");

public:
    using value_type = T;

    FArray() { b_.fill(Bounds{1, 0}); }

    /// Extents, each dimension counted from 1: FArray<T,2>(3, 4) is (1:3, 1:4).
    template <class... E>
        requires(sizeof...(E) == R && (std::is_integral_v<E> && ...))
    explicit FArray(E... extents) {
        long e[] = {static_cast<long>(extents)...};
        for (int d = 0; d < R; ++d) b_[d] = Bounds{1, e[d]};
        allocate();
    }

    /// Explicit bounds per dimension: FArray<T,1>(Bounds{0, 10}).
    template <class... B>
        requires(sizeof...(B) == R && (std::is_same_v<B, Bounds> && ...))
    explicit FArray(B... bounds) {
        Bounds bb[] = {bounds...};
        for (int d = 0; d < R; ++d) b_[d] = bb[d];
        allocate();
    }

    /// Re-shape and clear to T{} (like a fresh ALLOCATE).
    template <class... E>
        requires(sizeof...(E) == R && (std::is_integral_v<E> && ...))
    void allocate(E... extents) {
        long e[] = {static_cast<long>(extents)...};
        for (int d = 0; d < R; ++d) b_[d] = Bounds{1, e[d]};
        allocate();
    }
    template <class... B>
        requires(sizeof...(B) == R && (std::is_same_v<B, Bounds> && ...))
    void allocate(B... bounds) {
        Bounds bb[] = {bounds...};
        for (int d = 0; d < R; ++d) b_[d] = bb[d];
        allocate();
    }
    /// Release the storage (like DEALLOCATE); allocated() is then false.
    void deallocate() {
        v_.clear();
        v_.shrink_to_fit();
        b_.fill(Bounds{1, 0});
        alloc_ = false;
    }
    bool allocated() const noexcept { return alloc_; }

    template <class... I>
        requires(sizeof...(I) == R)
    T& operator()(I... idx) noexcept {
        return v_[offset(static_cast<long>(idx)...)];
    }
    template <class... I>
        requires(sizeof...(I) == R)
    const T& operator()(I... idx) const noexcept {
        return v_[offset(static_cast<long>(idx)...)];
    }

    /// True when every index lies inside its dimension's bounds.
    template <class... I>
        requires(sizeof...(I) == R)
    bool in_bounds(I... idx) const noexcept {
        long ix[] = {static_cast<long>(idx)...};
        for (int d = 0; d < R; ++d)
            if (ix[d] < b_[d].lo || ix[d] > b_[d].hi) return false;
        return true;
    }

    /// n consecutive elements (in storage order) starting at element idx: the
    /// array section a routine receives when passed A(I,J,...).
    template <class... I>
        requires(sizeof...(I) == R)
    std::span<T> span_at(std::size_t n, I... idx) noexcept {
        const std::size_t o = offset(static_cast<long>(idx)...);
        if constexpr (kBoundsCheck) {
            if (o + n > v_.size()) bounds_failure(0, static_cast<long>(o + n), Bounds{0, static_cast<long>(v_.size())});
        }
        return std::span<T>(v_.data() + o, n);
    }
    template <class... I>
        requires(sizeof...(I) == R)
    std::span<const T> span_at(std::size_t n, I... idx) const noexcept {
        const std::size_t o = offset(static_cast<long>(idx)...);
        if constexpr (kBoundsCheck) {
            if (o + n > v_.size()) bounds_failure(0, static_cast<long>(o + n), Bounds{0, static_cast<long>(v_.size())});
        }
        return std::span<const T>(v_.data() + o, n);
    }

    T* data() noexcept { return v_.data(); }
    const T* data() const noexcept { return v_.data(); }
    std::size_t size() const noexcept { return v_.size(); }
    auto begin() noexcept { return v_.begin(); }
    auto end() noexcept { return v_.end(); }
    auto begin() const noexcept { return v_.begin(); }
    auto end() const noexcept { return v_.end(); }
    std::span<T> all() noexcept { return std::span<T>(v_); }
    std::span<const T> all() const noexcept { return std::span<const T>(v_); }

    long lbound(int dim) const noexcept { return b_[dim - 1].lo; }
    long ubound(int dim) const noexcept { return b_[dim - 1].hi; }
    long extent(int dim) const noexcept { return b_[dim - 1].extent(); }

    void fill(const T& x) { std::fill(v_.begin(), v_.end(), x); }

private:
    void allocate() {
        std::size_t n = 1;
        for (int d = 0; d < R; ++d) n *= static_cast<std::size_t>(b_[d].extent());
        v_.assign(n, T{});
        alloc_ = true;
    }
    template <class... L>
    std::size_t offset(L... idx) const noexcept {
        long ix[] = {idx...};
        std::size_t off = 0;
        std::size_t stride = 1;
        for (int d = 0; d < R; ++d) {
            if constexpr (kBoundsCheck) {
                if (ix[d] < b_[d].lo || ix[d] > b_[d].hi) bounds_failure(d + 1, ix[d], b_[d]);
            }
            off += static_cast<std::size_t>(ix[d] - b_[d].lo) * stride;
            stride *= static_cast<std::size_t>(b_[d].extent());
        }
        return off;
    }

    std::array<Bounds, R> b_{};
    std::vector<T> v_;
    bool alloc_ = false;
};

template <class T> using Array1 = FArray<T, 1>;
template <class T> using Array2 = FArray<T, 2>;
template <class T> using Array3 = FArray<T, 3>;
template <class T> using Array4 = FArray<T, 4>;

}  // namespace plat
