#include "graphs/ui/GraphFont.h"

#include <algorithm>
#include <cmath>

namespace {

// The logical resolution the program lays graphs out in, on every device.
constexpr int kLogicalDpi = 96;

} // namespace

QFont DefaultGraphFont() {
    QFont f(QStringLiteral("Times New Roman"));
    f.setStyleHint(QFont::Serif);
    f.setPixelSize((12 * kLogicalDpi + 36) / 72); // MulDiv rounding
    f.setWeight(QFont::Normal);
    f.setItalic(false);
    return f;
}

QFont ScriptGraphFont(const QFont& fontNormal) {
    QFont f(fontNormal);
    int h = fontNormal.pixelSize() > 0
                ? fontNormal.pixelSize()
                : static_cast<int>(std::lround(fontNormal.pointSizeF() * kLogicalDpi / 72.0));
    f.setPixelSize(std::max(1, (h / 8) * 5));
    return f;
}
