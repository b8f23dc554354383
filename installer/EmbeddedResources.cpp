/*
 * Appends resource blocks to a copy of an executable and finds them again by reading the file from
 * its end. WriteWithResources builds the whole image in memory and closes it with a 16-byte
 * trailer; both readers check that trailer's magic, jump to the first block and step from head to
 * head, 16 bytes plus the payload each time. VerifyEmbeddedDigest hashes the file, while
 * ReadEmbeddedResource checks only the block structure, so code that relies on unchanged contents
 * has to verify first.
 */
#include "installer/EmbeddedResources.h"

#include "resources/FixedTexts.h"

#include <nettle/sha2.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace setup {

namespace {

const char kTrailerMagic[8] = {'T', 'A', 'V', 'O', 'R', 'E', 'S', '1'};
const char kBlockMagic[4] = {'T', 'V', 'R', 'S'};

// Folds bytes from the highest index down, so 2C 01 gives 0x01, then 0x012C = 300. The uint8_t
// cast keeps a char above 0x7F from being sign-extended into the upper bits.
uint64_t ReadLe(const char* p, int nBytes) {
    uint64_t n = 0;
    for (int i = nBytes - 1; i >= 0; --i)
        n = (n << 8) | uint8_t(p[i]);
    return n;
}

void AppendLe(std::string& out, uint64_t n, int nBytes) {
    for (int i = 0; i < nBytes; ++i, n >>= 8)
        out += char(n & 0xff);
}

std::string Sha256(std::string_view str) {
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, str.size(), reinterpret_cast<const uint8_t*>(str.data()));
    std::string strDigest(SHA256_DIGEST_SIZE, '\0');
    sha256_digest(&ctx, SHA256_DIGEST_SIZE, reinterpret_cast<uint8_t*>(strDigest.data()));
    return strDigest;
}

void AppendBlock(std::string& out, uint32_t nId, std::string_view strData) {
    out.append(kBlockMagic, 4);
    AppendLe(out, nId, 4);
    AppendLe(out, strData.size(), 8);
    out += strData;
}

} // namespace

bool VerifyEmbeddedDigest(const fs::path& pathFile, std::string* pstrError) {
    auto fnFail = [&](const char* pszWhy) {
        if (pstrError)
            *pstrError = pathFile.string() + ": " + pszWhy;
        return false;
    };
    std::ifstream in(pathFile, std::ios::binary);
    std::string strFile(std::istreambuf_iterator<char>(in), {});
    if (in.bad())
        return fnFail(res::TXT_SETUP_DIGEST_UNREADABLE);
    // The length test comes first because size() - 8, and size() - 16 below, would wrap for a
    // shorter file.
    if (strFile.size() < 16 || strFile.compare(strFile.size() - 8, 8, kTrailerMagic, 8) != 0)
        return fnFail(res::TXT_SETUP_DIGEST_MISSING);
    const uint64_t nEnd = strFile.size() - 16;
    uint64_t nPos = ReadLe(strFile.data() + nEnd, 8), nDigestAt = 0;
    bool bDigest = false;
    while (nPos + 16 <= nEnd) {
        const char* pHead = strFile.data() + nPos;
        if (std::string_view(pHead, 4) != std::string_view(kBlockMagic, 4))
            return fnFail(res::TXT_SETUP_DIGEST_MISMATCH);
        uint64_t nId = ReadLe(pHead + 4, 4), nSize = ReadLe(pHead + 8, 8);
        // A huge size field could wrap nPos + 16 + nSize to a small number, so the size is
        // compared with the room left instead.
        if (nSize > nEnd - nPos - 16)
            return fnFail(res::TXT_SETUP_DIGEST_MISMATCH);
        // Overwritten for each block, so only the last one decides: it must be a digest of exactly
        // 32 bytes that ends where the trailer begins.
        bDigest = nId == RES_DIGEST && nSize == SHA256_DIGEST_SIZE && nPos + 16 + nSize == nEnd;
        nDigestAt = nPos;
        nPos += 16 + nSize;
    }
    // The loop also stops with 1 to 15 stray bytes left, which nPos != nEnd catches; a file with
    // no blocks fails on bDigest.
    if (nPos != nEnd || !bDigest)
        return fnFail(res::TXT_SETUP_DIGEST_MISSING);
    // The hash stops before the digest block's own head, matching the bytes WriteWithResources had
    // in hand when it computed the digest.
    if (Sha256(std::string_view(strFile).substr(0, nDigestAt)) !=
        strFile.substr(nDigestAt + 16, SHA256_DIGEST_SIZE))
        return fnFail(res::TXT_SETUP_DIGEST_MISMATCH);
    return true;
}

// Reads only the block heads and seeks past other payloads, so a large archive is not loaded to
// reach a small resource. The first block with the id wins.
bool ReadEmbeddedResource(const fs::path& pathFile, uint32_t nId, std::string& strData) {
    std::ifstream in(pathFile, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    std::streamoff nSize = in.tellg();
    if (nSize < 16)
        return false;
    char trailer[16];
    in.seekg(nSize - 16);
    if (!in.read(trailer, 16) ||
        std::string_view(trailer + 8, 8) != std::string_view(kTrailerMagic, 8))
        return false;
    uint64_t nPos = ReadLe(trailer, 8);
    const uint64_t nEnd = uint64_t(nSize) - 16;
    while (nPos + 16 <= nEnd) {
        char head[16];
        in.seekg(std::streamoff(nPos));
        if (!in.read(head, 16) || std::string_view(head, 4) != std::string_view(kBlockMagic, 4))
            return false;
        uint64_t nBlockId = ReadLe(head + 4, 4), nBlockSize = ReadLe(head + 8, 8);
        if (nBlockSize > nEnd - nPos - 16)
            return false;
        // Reading the head left the stream at the payload's first byte, so no further seek is
        // needed.
        if (nBlockId == nId) {
            strData.resize(nBlockSize);
            return bool(in.read(strData.data(), std::streamsize(nBlockSize)));
        }
        nPos += 16 + nBlockSize;
    }
    return false;
}

fs::path OwnExecutable() {
    std::error_code ec;
    fs::path path = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : path;
}

// For a 1000-byte executable and one 50-byte resource, the resource block spans 1000 to 1066, the
// digest block (16 + 32) ends at 1114, and the trailer, holding 1000, brings the file to 1130
// bytes.
bool WriteWithResources(const fs::path& pathExe, const std::map<uint32_t, std::string>& resources,
                        const fs::path& pathOut) {
    std::ifstream in(pathExe, std::ios::binary);
    if (!in)
        return false;
    std::string strOut(std::istreambuf_iterator<char>(in), {});
    uint64_t nFirst = strOut.size();
    for (const auto& [nId, strData] : resources)
        if (nId != RES_DIGEST)
            AppendBlock(strOut, nId, strData);
    // The argument is computed before AppendBlock touches strOut, so the digest covers the
    // executable and the resource blocks but not itself. A caller's own RES_DIGEST entry was
    // skipped above to keep this block the last and only one.
    AppendBlock(strOut, RES_DIGEST, Sha256(strOut));
    AppendLe(strOut, nFirst, 8);
    strOut.append(kTrailerMagic, 8);
    fs::path pathTemp = pathOut;
    pathTemp += ".part";
    {
        std::ofstream out(pathTemp, std::ios::binary | std::ios::trunc);
        if (!out.write(strOut.data(), std::streamsize(strOut.size())))
            return false;
    }
    std::error_code ec;
    fs::permissions(pathTemp,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    ec);
    // Renaming within one folder replaces an existing pathOut in a single step, so a failed write
    // leaves only the .part file behind.
    fs::rename(pathTemp, pathOut, ec);
    return !ec;
}

} // namespace setup
