// The graph on the clipboard.
#include "graphs/ui/GraphWnd.h"

#include "graphs/ui/FormulaText.h"
#include "graphs/ui/GraphExport.h"
#include "graphs/GraphText.h"
#include "graphs/Graphics.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

// Format 0 offers the graph as SVG with a PNG beside it, 1 as a bitmap, 2 as text; other numbers
// do nothing. Pictures take the current size of the widget.
void CGraphWnd::CopyToClipboard(int nFormat) const {
    if (m_pGraphics == nullptr || nFormat < 0 || nFormat > 2)
        return;
    QClipboard* pClipboard = QGuiApplication::clipboard();
    if (pClipboard == nullptr)
        return;
    auto pData = std::make_unique<QMimeData>();
    const QSize sizeGraph = size();
    switch (nFormat) {
    case 0: {
        const QByteArray svg =
            RenderGraphSvg(*m_pGraphics, sizeGraph, m_fontNormal, m_fontSmall, m_style);
        const QByteArray png =
            RenderGraphPng(*m_pGraphics, sizeGraph, m_fontNormal, m_fontSmall, m_style);
        // Without an SVG the method gives up before touching the clipboard, so its former contents
        // stay. A failed PNG merely drops that second form.
        if (svg.isEmpty())
            return;
        pData->setData(QString::fromLatin1(GRAPH_SVG_MIME), svg);
        if (!png.isEmpty())
            pData->setData(QStringLiteral("image/png"), png);
        break;
    }
    case 1: {
        const QImage image =
            RenderGraphImage(*m_pGraphics, sizeGraph, m_fontNormal, m_fontSmall, m_style);
        if (image.isNull())
            return;
        pData->setImageData(image);
        break;
    }
    case 2:
        pData->setText(QStringFromCp1251(GraphSeriesText(*m_pGraphics, m_pGraphics->GetKind())));
        break;
    }
    // The clipboard takes ownership of the data, hence release(); on the early returns above the
    // unique_ptr deletes it.
    pClipboard->setMimeData(pData.release());
}
