// Byte archive of the document file: every field of the file goes through the
// one write primitive and the one read primitive below. Numbers are
// little-endian whatever the machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

/// Appends fields to a byte buffer.
class CArchiveWriter {
public:
    explicit CArchiveWriter(std::vector<uint8_t>& buffer) : m_buffer(buffer) {}

    void WriteBytes(const void* p, size_t n);
    void WriteU32(uint32_t n);
    void WriteI32(int32_t n) { WriteU32(static_cast<uint32_t>(n)); }
    void WriteF64(double d);
    void WriteBool8(bool b);
    /// Writes n doubles one after the other.
    void WriteF64Array(const double* p, size_t n);

    size_t Size() const { return m_buffer.size(); }

private:
    std::vector<uint8_t>& m_buffer;
};

/// Reads fields from a byte range it does not own, or from the first bytes
/// of an open file. The first read that runs past the end trips the error
/// flag; it stays set, and every later read yields zeros without touching the
/// input again.
class CArchiveReader {
public:
    CArchiveReader(const uint8_t* p, size_t n) : m_p(p), m_nSize(n) {}
    /// Reads the first n bytes of the regular file fd, which it does not own
    /// and reads with pread alone. Fields are taken through a small window;
    /// an array of many bytes goes from the file straight into its
    /// destination, so the file is never held in memory whole. A read the
    /// file cannot give (an error of the file, or a file grown shorter than
    /// n) trips the error flag as running past the end does; GetIoError tells
    /// which it was.
    CArchiveReader(int fd, size_t n) : m_nSize(n), m_fd(fd) {}
    CArchiveReader(const CArchiveReader&) = delete;
    CArchiveReader& operator=(const CArchiveReader&) = delete;

    /// Copies n bytes to pDst; on failure pDst is left unchanged, unless the
    /// file itself failed part of the way.
    bool ReadBytes(void* pDst, size_t n);
    uint32_t ReadU32();
    int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
    double ReadF64();
    /// Any non-zero byte is true.
    bool ReadBool8();
    void ReadF64Array(double* p, size_t n);
    /// Advances over n bytes.
    bool Skip(size_t n);

    size_t Position() const { return m_nPos; }
    size_t Remaining() const { return m_bFailed ? 0 : m_nSize - m_nPos; }
    /// The 32-bit word at byte offset nOffset of the whole range, without
    /// moving; false when it lies outside the range (or the file failed).
    bool PeekU32At(size_t nOffset, uint32_t& n) const;
    bool Failed() const { return m_bFailed; }
    /// The errno of the file's first failed read; 0 when none failed with one
    /// (the input was short, or it is a byte range).
    int GetIoError() const { return m_nIoError; }

private:
    /// n > 0 bytes at m_nPos from the file.
    bool ReadFromFile(uint8_t* pDst, size_t n);
    /// Up to n bytes at nOffset of the file; fewer where it ends or fails.
    size_t ReadFileAt(uint8_t* pDst, size_t n, size_t nOffset) const;

    const uint8_t* m_p = nullptr;
    size_t m_nSize;
    size_t m_nPos = 0;
    bool m_bFailed = false;
    // The file, when there is one, and the window of it that fields come from.
    int m_fd = -1;
    std::unique_ptr<uint8_t[]> m_pWindow;
    size_t m_nWindowStart = 0;
    size_t m_nWindowLength = 0;
    mutable int m_nIoError = 0;
};
