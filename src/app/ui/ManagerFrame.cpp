/*
 * Builds the common shell of a manager page: a highlighted title bar at the top and, below it, an
 * empty body layout that a derived page fills with its own controls.
 */
#include "app/ui/ManagerFrame.h"

#include "core/ui/Forms.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace zt {

TManagerFrame::TManagerFrame(const char *name, const QString &header, QWidget *parent)
    : QWidget(parent)
    , pHeader(NamedControl<QLabel>(this, "pHeader", header))
    , m_body(new QVBoxLayout)
{
    setObjectName(QString::fromLatin1(name));
    QFont font = pHeader->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    pHeader->setFont(font);
    pHeader->setFrameShape(QFrame::StyledPanel);
    pHeader->setMargin(4);
    pHeader->setBackgroundRole(QPalette::Highlight);
    pHeader->setForegroundRole(QPalette::HighlightedText);
    pHeader->setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pHeader);
    // Only the body has a stretch factor, so extra height goes to the page's controls and not to
    // the header. Adding it here also gives the layout its owner.
    layout->addLayout(m_body, 1);
}

QToolButton *TManagerFrame::toolButton(const char *name, const QString &caption, const QIcon &icon)
{
    return CommandButton(this, name, caption, icon);
}

QLabel *TManagerFrame::footer()
{
    auto *foot = NamedControl<QLabel>(this, "pFoot");
    foot->setFrameShape(QFrame::StyledPanel);
    foot->setMargin(2);
    return foot;
}

} // namespace zt
