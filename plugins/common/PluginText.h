// Texts of the sample plug-ins: the program's fixed texts, converted for the
// menu block (cp1251) and for Qt (UTF-8).
#pragma once

#include "platform/CodePage.h"
#include "tavo/plugin.h"

#include <QString>

#include <cstring>
#include <string>

inline std::string PluginCp1251(const char* pszUtf8) {
    return platform::Utf8ToCp1251(pszUtf8);
}

inline QString PluginText(const char* pszUtf8) {
    return QString::fromUtf8(pszUtf8);
}

/// Name of species j of the record (a cp1251 record of TAVO_PLUGIN_NAME_LEN bytes).
inline QString SpeciesName(const PluginSystemRecord& record, int j) {
    const char* pszName = record.m_pNames + static_cast<size_t>(j) * TAVO_PLUGIN_NAME_LEN;
    return QString::fromStdString(
        platform::Cp1251ToUtf8(std::string(pszName, strnlen(pszName, TAVO_PLUGIN_NAME_LEN))));
}
