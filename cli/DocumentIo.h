// The document as tavo-cli holds it: the system and its graph settings.
#pragma once

#include "graphs/Graphics.h"
#include "model/System.h"

namespace cli {

class CCliDocument {
public:
    CSystem& System() { return m_system; }
    const CSystem& System() const { return m_system; }

    CSystem m_system;
    CGraphics m_graphics;
};

} // namespace cli
