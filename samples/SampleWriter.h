// Writes a sample document: the system with the graph settings of a new document.
#pragma once

#include <string>

class CSystem;

/// False with the reason (UTF-8) when the file cannot be written.
bool WriteSampleDocument(const std::string& strPath, const CSystem& sys, std::string& strReason);
