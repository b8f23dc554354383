// The text form of a document (".tvt"): the same content as the binary
// document file, as UTF-8 lines a person can read and a script can write.
//
//   tavo-document 1          the layout version of the document it describes
//   [section]                system, components, species, plan, titration,
//   key = value              px, activity, graphs, graph log, graph fraction,
//   row of values            graph sum, tails
//
// Names and the title are in double quotes (\" \\ and \xHH, a cp1251 byte,
// are the escapes). Every double is written so that it reads back exactly;
// a NaN other than the usual one is written as 0x and its 16 hex digits. A
// section or key left out takes the value of a new document. The grammar is
// documented in the README ("Текстовая форма документа").
//
// A later layout adds its sections under a higher version; a reader refuses a
// version it does not know and a section its version does not have.
#pragma once

#include "model/DocFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CSystem;
class CGraphics;

constexpr int DOC_TEXT_VERSION = 1;  ///< the layout version this program writes and reads
constexpr const char DOC_TEXT_EXT[] = ".tvt";

/// Whether strPath names a text-form document (its suffix is .tvt, any case).
bool IsDocTextPath(const std::string& strPath);

/// The text form of sys and its graph settings (UTF-8, LF line ends). The
/// plan is written as held, also in titration mode, so that a file converted
/// to text and back is the same file.
std::string FormatDocText(const CSystem& sys, const CGraphics& graphics);

/// Parses a text form into the bytes of the binary document it describes.
/// False with strError (cp1251) naming the line and what is wrong.
[[nodiscard]] bool ParseDocText(std::string_view strText, std::vector<uint8_t>& image,
                                std::string& strError);

/// Reads a text-form file as LoadDocumentFile reads a binary one (bAsStored
/// as there). DOC_ERR_TEXT comes with *pstrError (cp1251) set.
EDocError LoadDocTextFile(const std::string& strPath, CSystem& sys, CGraphics& graphics,
                          int* pErrno, std::string* pstrError, bool bAsStored = false);
/// Saves the text form atomically, as SaveDocumentFile saves the binary one.
bool SaveDocTextFile(const std::string& strPath, const CSystem& sys, const CGraphics& graphics,
                     int* pErrno = nullptr);
