/*
 * Turns numbers into little-endian bytes and back, for a buffer in memory or a file read by
 * descriptor. The typed reads go through ReadBytes, which checks the range, picks the source and
 * advances the position. For files, ReadFromFile serves small fields from a window and ReadFileAt
 * does the actual pread calls. Typed reads return plain values, so a caller has to ask Failed() to
 * tell a real zero from an error.
 */
#include "model/Archive.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <unistd.h>

void CArchiveWriter::WriteBytes(const void* p, size_t n) {
    const uint8_t* pBytes = static_cast<const uint8_t*>(p);
    m_buffer.insert(m_buffer.end(), pBytes, pBytes + n);
}

// Shifting makes the byte order independent of the machine: 0x01020304 is stored as 04 03 02 01.
void CArchiveWriter::WriteU32(uint32_t n) {
    const uint8_t a[4] = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                          static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 24)};
    WriteBytes(a, sizeof a);
}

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

namespace {

// Fields are read through a window of this size; a longer read skips it.
constexpr size_t kWindowBytes = 64 * 1024;

} // namespace

bool CArchiveReader::ReadBytes(void* pDst, size_t n) {
    // m_nPos never exceeds m_nSize, so the subtraction cannot wrap, whereas m_nPos + n could for a
    // huge n taken from a damaged file.
    if (m_bFailed || n > m_nSize - m_nPos) {
        m_bFailed = true; // do not read anything after an error
        return false;
    }
    if (n != 0) {
        if (m_fd < 0) {
            std::memcpy(pDst, m_p + m_nPos, n);
        } else if (!ReadFromFile(static_cast<uint8_t*>(pDst), n)) {
            m_bFailed = true;
            return false;
        }
    }
    m_nPos += n;
    return true;
}

bool CArchiveReader::ReadFromFile(uint8_t* pDst, size_t n) {
    size_t nOffset = m_nPos;
    // Uses what the window still holds, then fetches the rest. With a window over bytes 0 to
    // 65535, a 4-byte read at 65534 takes 2 bytes here and 2 from the refilled window.
    if (nOffset >= m_nWindowStart && nOffset < m_nWindowStart + m_nWindowLength) {
        const size_t nHave = std::min(n, m_nWindowStart + m_nWindowLength - nOffset);
        std::memcpy(pDst, m_pWindow.get() + (nOffset - m_nWindowStart), nHave);
        pDst += nHave;
        nOffset += nHave;
        n -= nHave;
    }
    if (n == 0)
        return true;
    if (n >= kWindowBytes) // an array: no copy through the window
        return ReadFileAt(pDst, n, nOffset) == n;
    if (m_pWindow == nullptr)
        m_pWindow = std::make_unique_for_overwrite<uint8_t[]>(kWindowBytes);
    m_nWindowLength = 0;
    // Limited to the declared range, even if the file is longer. ReadBytes has checked that n fits
    // in that range, so a result below n means the file itself fell short.
    const size_t nGot =
        ReadFileAt(m_pWindow.get(), std::min(kWindowBytes, m_nSize - nOffset), nOffset);
    m_nWindowStart = nOffset;
    m_nWindowLength = nGot;
    if (nGot < n)
        return false;
    std::memcpy(pDst, m_pWindow.get(), n);
    return true;
}

size_t CArchiveReader::ReadFileAt(uint8_t* pDst, size_t n, size_t nOffset) const {
    size_t nDone = 0;
    while (nDone < n) {
        // pread may return less than asked, hence the loop, and it leaves the descriptor's own
        // offset alone.
        const ssize_t nRead =
            ::pread(m_fd, pDst + nDone, n - nDone, static_cast<off_t>(nOffset + nDone));
        if (nRead < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (nRead < 0) {
            if (m_nIoError == 0)
                m_nIoError = errno;
            break;
        }
        if (nRead == 0)
            break; // the file has become shorter than it was
        nDone += static_cast<size_t>(nRead);
    }
    return nDone;
}

uint32_t CArchiveReader::ReadU32() {
    uint8_t a[4];
    if (!ReadBytes(a, sizeof a))
        return 0;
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
    uint8_t n = 0;
    // A failed read leaves n at 0, so the result is false.
    ReadBytes(&n, 1);
    return n != 0;
}

void CArchiveReader::ReadF64Array(double* p, size_t n) {
    // Checked as a whole first so that a short range leaves the array as it was.
    if (m_bFailed || n > (m_nSize - m_nPos) / 8) {
        m_bFailed = true;
        return;
    }
    if constexpr (std::endian::native == std::endian::little) {
        // The file's byte order already: the values are taken as they are.
        ReadBytes(p, 8 * n);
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

bool CArchiveReader::PeekU32At(size_t nOffset, uint32_t& n) const {
    // The offset is compared first, since the subtraction would wrap for one beyond the end.
    if (nOffset > m_nSize || m_nSize - nOffset < 4)
        return false;
    uint8_t a[4];
    // Neither the position, the window nor the error flag changes here, so a peek does not disturb
    // the reads around it. A file error is still recorded in m_nIoError.
    if (m_fd < 0)
        std::memcpy(a, m_p + nOffset, sizeof a);
    else if (nOffset >= m_nWindowStart && nOffset + 4 <= m_nWindowStart + m_nWindowLength)
        std::memcpy(a, m_pWindow.get() + (nOffset - m_nWindowStart), sizeof a);
    else if (ReadFileAt(a, sizeof a, nOffset) != sizeof a)
        return false;
    n = static_cast<uint32_t>(a[0]) | static_cast<uint32_t>(a[1]) << 8 |
        static_cast<uint32_t>(a[2]) << 16 | static_cast<uint32_t>(a[3]) << 24;
    return true;
}
