// The direct-access file library's shared state: the named parameters and
// error flag (PCOM00, PCOM01, PCOM03, NSPI), the control array that carries
// every file packet and the buffer pool, the current-transfer record PCOM02,
// the CD-array words PBUF00 and the header work buffer PMDF02.
//
// Control array.  One array of 32-bit words indexed from 1 (ctl(1) .. ctl(LENGT)):
// 19-word packets of the MD-files, save files, Master-file and CD-file, the
// 4-word CD-array packets, then the pool header, hash slots and buffers.  The
// packet of MD-file n holds words 19n-18 .. 19n; its node index is J = 19n and
// its word k is ctl(J - 19 + k).  Buffers of the extended buffer area live at
// indices above the array's room (kCapacity), in the same index space.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace dafiles {

/// The allocator of the control array: calloc hands out zeroed memory (a
/// block this large straight from the system, not yet touched), and an
/// element made without a value is left as calloc made it, zero.  So the
/// array of a million words costs no page until a word is used, where
/// filling it with zeros costs four megabytes written at every start of
/// every program linked with this library.  For arrays that only grow: a
/// word beyond the size that was once in use is not zeroed again (resize
/// with an explicit value for that).
template <class T>
struct ZeroedWords {
    using value_type = T;
    ZeroedWords() = default;
    template <class U>
    constexpr ZeroedWords(const ZeroedWords<U>&) noexcept {}
    T* allocate(std::size_t n) {
        void* p = std::calloc(n, sizeof(T));
        if (p == nullptr) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... A>
    void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
    friend bool operator==(const ZeroedWords&, const ZeroedWords&) { return true; }
};

/// Room of the control array in words; LENGT may be lowered, never raised.
inline constexpr int kCapacity = 1000000;
/// Words of a packet.
inline constexpr int kPack = 19;

/// The library's state and control words.
struct Pcom00Area {
    int IERR = 0;       ///< error flag: 0 none, negative error, positive warning
    int IW = 6;         ///< print unit of every message and trace
    int MAXSUB = 36;
    int NWORK = 20000;  ///< words of the work area borrowed by the large fill
    int NCDA = 0;       ///< CD-arrays given to the start
    int NMDFS = 0;      ///< MD-files given to the start
    int NSFS = 0;       ///< save files given to the start
    int NIWORK = 7500;
    std::array<int, 9> IPSW{};  ///< IPSW01 .. IPSW09 (kept for callers)
    int IPSWCD = 0;     ///< print switch of the CD-arrays
    int IPSWMD = 0;     ///< print switch of the MD-files, pool and physical reports
    int IPSWAL = 0;     ///< print switch of allocation and of the start
    int IPSWSA = 0;     ///< print switch of the save files
    int LENGT = kCapacity;
    // The eight control words.
    int IPFREE = 0;     ///< first free index of the control array
    int IXHASH = 0;     ///< head node of the pool's free list
    int NWR = 1024;     ///< buffer and sector size in words
    int NBUFS = 0;      ///< buffers in the pool (both areas)
    int NMDF = 0;       ///< MD-file packets laid out
    int NSF = 0;        ///< save-file packets laid out
    int NCDF = 0;       ///< CD-files (0 or 2)
    int LPACK = kPack;
    /// The control array; index 0 is not used.
    std::vector<std::int32_t, ZeroedWords<std::int32_t>> ctl =
        std::vector<std::int32_t, ZeroedWords<std::int32_t>>(kCapacity + 1);
};
inline Pcom00Area PCOM00;

/// Word I of the control array (extended buffers included).
inline std::int32_t& ctl(int i) {
#ifdef DORVAK_BOUNDS_CHECK
    return PCOM00.ctl.at(static_cast<std::size_t>(i));
#else
    return PCOM00.ctl[static_cast<std::size_t>(i)];
#endif
}

/// Transfer parameters.
struct Pcom01Area {
    int NWS = 1;
    int DIRTRA = 16000;  ///< transfers of this many words bypass the pool
    int LENEXT = 0;      ///< size of the extended buffer area in numbers
    float GBEXT = 0;     ///< LENEXT in gigabytes
    int NBYIN = 4;
    int NIPRL = 1;       ///< words per real element of new files
    bool LMASY = false;
    bool LASY = false;   ///< write the least recently used changed buffer behind
    bool LZERO = true;   ///< fill gaps before a write beyond the end
    int IZERO = 0;       ///< value of gap words and unwritten buffer words
};
inline Pcom01Area PCOM01;

/// Memory and save parameters (kept for callers).
struct Pcom03Area {
    int MEMV = 0, MEMP = 0, MEMR = 0, MEMH = 0, MEMA = 0, FSAVE = 0;
};
inline Pcom03Area PCOM03;

/// Integers per word unit: the high part of the format word of MD-files.
inline int NSPI = 1;

/// The current-transfer record: words 1 to 10 (index 0 unused).
///  1 direction of the next CD-array transfer (1 write), 2 trace line count,
///  3 packet index, 4 words still to move, 5 word address, 6 position in the
///  caller's array, 7 current buffer, 8 IST, 9 trace operation code,
///  10 use counter of the pool.
struct Pcom02Area {
    std::array<int, 11> w{0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1};
};
inline Pcom02Area PCOM02;

/// The CD-array words (1-based, index 0 unused): 1 Master-file sectors in
/// use, 2 CD-file sectors in use, 3 Master-file packet index, 4 CD-file
/// packet index (base of the CD-array packets), 5 CD-array packet length 4,
/// 6 NCDA.
struct Pbuf00Area {
    std::array<int, 7> w{};
};
inline Pbuf00Area PBUF00;

/// The header work buffer (words 1.. ; index 0 unused).
struct Pmdf02Area {
    std::vector<std::int32_t> w = std::vector<std::int32_t>(1201, 0);
};
inline Pmdf02Area PMDF02;

}  // namespace dafiles
