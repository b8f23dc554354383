// Writes a sample document: the system with graph settings that show its
// chemistry (SampleGraphs.h).
#pragma once

#include <string>

class CSystem;

/// In the text form when strPath ends in .tvt. False with the reason (UTF-8) when the file cannot be written.
bool WriteSampleDocument(const std::string& strPath, const CSystem& sys, std::string& strReason);
