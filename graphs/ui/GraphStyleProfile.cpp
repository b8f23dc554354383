/*
 * Keeps the graph style as text entries in one profile section, read and written through the
 * profile hooks. Loading and saving must use the same entry names and words.
 */
#include "graphs/ui/GraphStyleProfile.h"

#include "platform/ProfileHooks.h"

#include <string>

namespace {

constexpr char kSection[] = "Graph";

bool ReadFlag(const char* pszEntry, bool bDefault) {
    const std::string s = platform::GetProfileHooks().fnGetProfile(kSection, pszEntry);
    // An empty answer gives the default; any other text than "0" counts as on.
    return s.empty() ? bDefault : s != "0";
}

void WriteFlag(const char* pszEntry, bool bOn) {
    platform::GetProfileHooks().fnWriteProfile(kSection, pszEntry, bOn ? "1" : "0");
}

} // namespace

GraphStyle LoadGraphStyle() {
    GraphStyle style;
    // Just the exact word "classic" selects the classic style; empty or unknown text gives the
    // publication style.
    style.m_nStyle = platform::GetProfileHooks().fnGetProfile(kSection, "Style") == "classic"
                         ? GS_CLASSIC
                         : GS_PUBLICATION;
    style.m_bGrid = ReadFlag("Grid", false);
    style.m_bMarkers = ReadFlag("Markers", true);
    style.m_bPH = ReadFlag("pH", true);
    style.m_bTitle = ReadFlag("Title", true);
    return style;
}

void SaveGraphStyle(const GraphStyle& style) {
    platform::GetProfileHooks().fnWriteProfile(kSection, "Style",
                                               style.IsClassic() ? "classic" : "publication");
    WriteFlag("Grid", style.m_bGrid);
    WriteFlag("Markers", style.m_bMarkers);
    WriteFlag("pH", style.m_bPH);
    WriteFlag("Title", style.m_bTitle);
}
