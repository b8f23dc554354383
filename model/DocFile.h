// The document file: the system block followed by the graph-settings block.
// Readers return an EDocError; a reader that fails leaves its targets as they
// were, so a bad file never costs the user the document they had.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CSystem;
class CGraphics;
class CArchiveReader;
class CArchiveWriter;

constexpr uint32_t DOC_MAGIC = 0x1000; ///< first word of either block

/// The earlier layout stored the plan as np*ns doubles (the plan is the first
/// np*nc, the rest filler) and each axis as four u32 (kind, first index,
/// second index, logarithm flag). It is read; only the current one is written.
enum EDocLayout { DOC_LAYOUT_CURRENT, DOC_LAYOUT_EARLIER };

/// A document with solid phases carries a third block after the graph
/// settings: this magic, the count (i32), the names (NAME_LEN bytes each),
/// the coefficients (count*nc f64, row by solid) and the ln constants (count
/// f64). A document without solids has no such block and reads as before;
/// a reader that knows nothing of it refuses the file rather than lose them.
constexpr uint32_t DOC_SOLIDS_MAGIC = 0x1001;
/// A document whose graphs draw solid phases carries, right after the
/// solids block, this magic and one byte (0 or 1) per solid for the
/// logarithmic graph, then one per solid for the fraction graph. A document
/// whose graphs draw none has no such block.
constexpr uint32_t DOC_SOLID_GRAPHS_MAGIC = 0x1002;
/// Most solids a document may announce.
constexpr int DOC_MAX_SOLIDS = 960;

/// Why a document could not be read. Every kind of damage has its own value;
/// the user sees one message for all of them but DOC_ERR_READ.
enum EDocError {
    DOC_OK = 0,
    DOC_ERR_READ,        ///< the file could not be opened or read (errno tells why)
    DOC_ERR_MAGIC,       ///< the file does not begin with the block magic
    DOC_ERR_TRUNCATED,   ///< the file ends before a field that must be present
    DOC_ERR_COUNTS,      ///< counts outside nc >= 1, nc <= ns <= 960, np >= 1
    DOC_ERR_TOO_LARGE,   ///< more points times species, or a larger file, than the program holds
    DOC_ERR_GRAPH_PLACE, ///< the graph-settings block does not begin where the system block ends
    DOC_ERR_TRAILING,    ///< bytes follow the graph-settings block
    DOC_ERR_NO_MEMORY,   ///< the memory for the system the file describes cannot be had
    DOC_ERR_TEXT,        ///< a text-form document is not well formed (its reader says where)
    DOC_ERR_SOLIDS,      ///< the solids block is damaged (count, length or a value)
};

/// Largest np*ns a document may announce: the results, the plan and the graph
/// series of such a system take a few hundred megabytes.
constexpr uint64_t DOC_MAX_TABLE_CELLS = uint64_t(1) << 24;
/// Largest file the reader takes into memory.
constexpr uint64_t DOC_MAX_FILE_BYTES = uint64_t(512) << 20;

/// Bytes of the system block and of the graph-settings block for the counts.
uint64_t GetSystemBlockSize(int nc, int ns, int np, EDocLayout nLayout = DOC_LAYOUT_CURRENT);
uint64_t GetGraphicsBlockSize(int ns, EDocLayout nLayout = DOC_LAYOUT_CURRENT);
/// Bytes of the solids block; 0 for no solids (no block).
uint64_t GetSolidsBlockSize(int nc, int nSolids);

// ---- Blocks ----
void WriteSystemBlock(CArchiveWriter& ar, const CSystem& sys);
/// ns coefficients are written; species 120 and above, which the graph
/// settings do not cover, get 0.
void WriteGraphicsBlock(CArchiveWriter& ar, const CGraphics& graphics, int ns);
/// Reads a system block into sys, which should be a system of its own (its
/// contents are replaced whether or not the read succeeds). Counts are checked
/// before anything is allocated. On success the results are zeroed and not
/// valid, and in titration mode the plan is recomputed from the volumes
/// unless bAsStored asks for the plan as the file holds it.
EDocError ReadSystemBlock(CArchiveReader& ar, CSystem& sys, EDocLayout nLayout,
                          bool bAsStored = false);
/// Reads a graph-settings block for a system of ns species. A block that ends
/// inside its final coefficient array is accepted: the coefficients not
/// present keep their values.
EDocError ReadGraphicsBlock(CArchiveReader& ar, CGraphics& graphics, int ns, EDocLayout nLayout);
/// Writes the solids block when sys has solids, nothing otherwise.
void WriteSolidsBlock(CArchiveWriter& ar, const CSystem& sys);
/// Reads a solids block into sys.m_Solids for nc components.
EDocError ReadSolidsBlock(CArchiveReader& ar, CSystem& sys);
/// Writes the block of the solids the graphs draw when sys has solids and a
/// graph draws one of them, nothing otherwise.
void WriteSolidGraphsBlock(CArchiveWriter& ar, const CSystem& sys, const CGraphics& graphics);
/// Takes the solids the graphs draw: none, unless a solid-graphs block for
/// nSolids solids follows (with nSolids > 0). Bytes that do not begin with
/// its magic are left for the caller.
EDocError ReadSolidGraphsBlock(CArchiveReader& ar, CGraphics& graphics, int nSolids);

// ---- Whole documents ----
/// The bytes of the document file for sys and its graph settings.
void StoreDocument(const CSystem& sys, const CGraphics& graphics, std::vector<uint8_t>& buffer);
/// Reads a document from n bytes at p. On success sys holds the loaded system,
/// graphics its settings, pointed at sys, with series buffers sized. On
/// failure neither is touched. bAsStored keeps the stored plan of a
/// titration-mode file, for a conversion that must give the file back.
EDocError LoadDocument(const uint8_t* p, size_t n, CSystem& sys, CGraphics& graphics,
                       bool bAsStored = false);
/// LoadDocument from a file, the same answer as for its bytes; *pErrno (when
/// given) is set for DOC_ERR_READ, which a read that fails part of the way
/// also gives. The file is read in place, never held whole in memory.
EDocError LoadDocumentFile(const std::string& strPath, CSystem& sys, CGraphics& graphics,
                           int* pErrno = nullptr, bool bAsStored = false);
/// The bytes of a regular file of at most DOC_MAX_FILE_BYTES: DOC_ERR_READ
/// with *pErrno set, DOC_ERR_TRUNCATED for a device or a pipe, or
/// DOC_ERR_TOO_LARGE.
EDocError ReadDocumentBytes(const std::string& strPath, std::vector<uint8_t>& buffer,
                            int* pErrno = nullptr);
/// Writes n bytes at p to strPath the way a document is saved: a temporary
/// file in the target's folder, flushed and renamed over the target (a link
/// is followed, the permissions kept). False with *pErrno set.
bool SaveFileBytes(const std::string& strPath, const uint8_t* p, size_t n,
                   int* pErrno = nullptr);
/// Saves atomically: the document goes to a temporary file in the target's
/// folder, is flushed to disk and renamed over the target, so a failed save
/// leaves the previous file as it was. A symbolic link is followed, not
/// replaced. Returns false with *pErrno (when given) set.
bool SaveDocumentFile(const std::string& strPath, const CSystem& sys, const CGraphics& graphics,
                      int* pErrno = nullptr);

// ---- Messages (cp1251) ----
/// "Неподдерживаемый формат файла." for every kind of damage.
std::string GetDocFormatMessage();
/// Short description of one kind of damage, for a command-line report.
std::string GetDocErrorDetail(EDocError nError);
/// Why a file operation failed, from its errno.
std::string GetFileErrorText(int nErrno);
