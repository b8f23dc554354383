/*
 * Turns numbers into little-endian bytes and back. The writer appends to a buffer the caller owns;
 * the reader walks a range it borrows, keeping m_nPos within m_nSize. Its number reads return 0 or
 * false on failure, which looks like real data, so callers check Failed() after a group of reads.
 */
#include "model/Archive.h"

#include <bit>
#include <cstring>

void CArchiveWriter::WriteBytes(const void* p, size_t n) {
    const uint8_t* pBytes = static_cast<const uint8_t*>(p);
    m_buffer.insert(m_buffer.end(), pBytes, pBytes + n);
}

// Lowest byte first: 0x01020304 is stored as 04 03 02 01.
void CArchiveWriter::WriteU32(uint32_t n) {
    const uint8_t a[4] = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                          static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 24)};
    WriteBytes(a, sizeof a);
}

// The bit pattern is written, not a rounded text form: 1.0 is 0x3FF0000000000000 and becomes six
// zero bytes, then F0 3F.
void CArchiveWriter::WriteF64(double d) {
    uint64_t n;
    std::memcpy(&n, &d, sizeof n);
    uint8_t a[8];
    for (int i = 0; i < 8; ++i)
        a[i] = static_cast<uint8_t>(n >> (8 * i));
    WriteBytes(a, sizeof a);
}

void CArchiveWriter::WriteBool8(bool b) {
    const uint8_t n = b ? 1 : 0;
    WriteBytes(&n, 1);
}

void CArchiveWriter::WriteF64Array(const double* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        WriteF64(p[i]);
}

bool CArchiveReader::ReadBytes(void* pDst, size_t n) {
    // Comparing with the remaining length cannot overflow, as m_nPos + n could for a huge n read
    // from a file.
    if (m_bFailed || n > m_nSize - m_nPos) {
        m_bFailed = true; // do not read anything after an error
        return false;
    }
    // memcpy must not be given a null pointer even for zero bytes, and an empty range may have
    // one.
    if (n != 0)
        std::memcpy(pDst, m_p + m_nPos, n);
    m_nPos += n;
    return true;
}

uint32_t CArchiveReader::ReadU32() {
    uint8_t a[4];
    if (!ReadBytes(a, sizeof a))
        return 0;
    // The casts come before the shifts because a byte is promoted to int, where a shift by 24
    // could reach the sign bit.
    return static_cast<uint32_t>(a[0]) | static_cast<uint32_t>(a[1]) << 8 |
           static_cast<uint32_t>(a[2]) << 16 | static_cast<uint32_t>(a[3]) << 24;
}

double CArchiveReader::ReadF64() {
    uint8_t a[8];
    if (!ReadBytes(a, sizeof a))
        return 0.0;
    uint64_t n = 0;
    for (int i = 0; i < 8; ++i)
        n |= static_cast<uint64_t>(a[i]) << (8 * i);
    double d;
    std::memcpy(&d, &n, sizeof d);
    return d;
}

bool CArchiveReader::ReadBool8() {
    // A failed read leaves n alone, so the preset 0 makes the result false.
    uint8_t n = 0;
    ReadBytes(&n, 1);
    return n != 0;
}

// Dividing the remaining length avoids overflow in 8 * n. With 20 bytes left, 20 / 8 allows 2
// values; asking for 3 fails and does not move the position.
void CArchiveReader::ReadF64Array(double* p, size_t n) {
    // Checked as a whole first so that a short range leaves the array as it was.
    if (m_bFailed || n > (m_nSize - m_nPos) / 8) {
        m_bFailed = true;
        return;
    }
    if constexpr (std::endian::native == std::endian::little) {
        // The file's byte order already: the values are copied as they are.
        if (n != 0)
            std::memcpy(p, m_p + m_nPos, 8 * n);
        m_nPos += 8 * n;
        return;
    }
    for (size_t i = 0; i < n; ++i)
        p[i] = ReadF64();
}

bool CArchiveReader::Skip(size_t n) {
    if (m_bFailed || n > m_nSize - m_nPos) {
        m_bFailed = true;
        return false;
    }
    m_nPos += n;
    return true;
}

// The offset counts from the start of the range, and neither the position nor the error flag
// matters. The first test keeps the subtraction from wrapping: in 10 bytes, offset 6 is the last
// that works.
bool CArchiveReader::PeekU32At(size_t nOffset, uint32_t& n) const {
    if (nOffset > m_nSize || m_nSize - nOffset < 4)
        return false;
    const uint8_t* a = m_p + nOffset;
    n = static_cast<uint32_t>(a[0]) | static_cast<uint32_t>(a[1]) << 8 |
        static_cast<uint32_t>(a[2]) << 16 | static_cast<uint32_t>(a[3]) << 24;
    return true;
}
