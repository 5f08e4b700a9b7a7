/*
 * Builds the options dialog from one table: each row of kOptionsPages yields a framed page in the
 * stack and a node in the tree, joined by the row's id. Selecting a node shows the frame whose
 * pageId property matches. The first show fills the pages from the settings record; Save goes the
 * other way, from the pages into the record, to the file and back, and then to the applySettings
 * hook. Two pages also reach hooks through callbacks, without waiting for Save. Hooks left empty
 * are skipped.
 */
#include "options/ui/OptionsWindow.h"

#include "core/Language.h"
#include "core/Options.h"
#include "core/ui/Forms.h"
#include "options/ui/ExactTimePage.h"
#include "options/ui/FormatPage.h"
#include "options/ui/OptionsPages.h"
#include "options/ui/ThemesPage.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>

namespace zt {

// An id used here needs a case in pageFor, or its node selects nothing. The caption is a lookup
// key for Lang, so changing its spelling loses the translation.
const TOptionsPageRow kOptionsPages[11] = {
    {100, 0, "General"},
    {120, 100, "Miscellaneous"},
    {140, 100, "System Tray"},
    {150, 0, "Interface"},
    {160, 150, "Themes"},
    {170, 150, "Format"},
    {180, 100, "Directiories"},
    {200, 0, "Mail Connections"},
    {220, 0, "Exact Time"},
    {250, 0, "Tool Tip"},
    {210, 0, "Log File"},
};

namespace {

// The page under its header bar, which shows the same caption as the page's tree node.
QWidget *FramedPage(QWidget *page, const QString &caption, int id)
{
    auto *frame = new QWidget;
    frame->setProperty("pageId", id);
    auto *header = new QLabel(caption, frame);
    header->setObjectName(QStringLiteral("lblHeader"));
    QFont f = header->font();
    f.setBold(true);
    header->setFont(f);
    header->setFrameShape(QFrame::StyledPanel);
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Mid);
    header->setForegroundRole(QPalette::BrightText);
    header->setContentsMargins(6, 3, 6, 3);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(header);
    // The layout reparents the page to the frame, which from then on owns it.
    layout->addWidget(page, 1);
    return frame;
}

} // namespace

TfrmOptions::TfrmOptions(TOptionsHooks hooks, QWidget *parent)
    : QDialog(parent)
    , m_hooks(std::move(hooks))
    , ctvOptions(NamedControl<QTreeWidget>(this, "ctvOptions"))
    , pszFrame(NamedControl<QStackedWidget>(this, "pszFrame"))
    , cmdSave(NamedControl<QPushButton>(this, "cmdSave", Lang("actions", "Save")))
    , cmdClose(NamedControl<QPushButton>(this, "cmdClose", Lang("actions", "Close")))
{
    setObjectName(QStringLiteral("TfrmOptions"));
    setWindowTitle(Lang("options", "Options"));
    resize(592, 423);
    // The captions have no accelerator of their own in the language file.
    if (!cmdSave->text().contains(QLatin1Char('&')))
        cmdSave->setText(QLatin1Char('&') + cmdSave->text());
    if (!cmdClose->text().contains(QLatin1Char('&')))
        cmdClose->setText(QLatin1Char('&') + cmdClose->text());

    ctvOptions->setHeaderHidden(true);
    ctvOptions->setSelectionBehavior(QAbstractItemView::SelectRows);
    ctvOptions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ctvOptions->setFixedWidth(153);
    pszFrame->setMinimumSize(401, 300);

    auto *body = new QHBoxLayout;
    body->addWidget(ctvOptions);
    body->addWidget(pszFrame, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(ButtonRow({cmdSave, cmdClose}));

    connect(cmdSave, &QPushButton::clicked, this, &TfrmOptions::save);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // The item is null when the tree loses its current node; the shown page then stays.
    connect(ctvOptions, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            showPage(item->data(0, Qt::UserRole).toInt());
    });

    // The pages must exist before the loop below, since findChildren has to reach their buttons
    // too.
    createPages();
    buildTree();
    // Enter anywhere saves: no other button takes it for itself.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    cmdSave->setDefault(true);
}

TfrmOptions::~TfrmOptions() = default;

void TfrmOptions::createPages()
{
    // The pages start without a parent and get one only through FramedPage in the loop below, so
    // each needs a row in the table to be shown and owned.
    m_fra1 = new TfraOptions1;
    m_fra2 = new TfraOptions2;
    m_fra3 = new TfraOptions3;
    m_fra6 = new TfraOptions6;
    m_fra4 = new TfraOptions4;
    m_fra5 = new TfraOptions5;
    m_fra7 = new TfraOptions7;
    m_fra8 = new TfraOptions8;
    m_fra9 = new TfraOptions9;
    m_fra10 = new TfraOptions10;
    m_fra11 = new TfraOptions11;
    // The texts are reloaded first, so that applySettings already works with the new language. The
    // languageApply callback below stops after the reload.
    m_fra6->languageSet = [this] {
        if (m_hooks.reloadLanguage)
            m_hooks.reloadLanguage();
        if (m_hooks.applySettings)
            m_hooks.applySettings();
    };
    m_fra7->applyTheme = [this] {
        if (m_hooks.applyTheme)
            m_hooks.applyTheme();
    };
    m_fra6->languageApply = [this] {
        if (m_hooks.reloadLanguage)
            m_hooks.reloadLanguage();
    };
    for (const TOptionsPageRow &row : kOptionsPages)
        if (QWidget *page = pageFor(row.id))
            pszFrame->addWidget(FramedPage(page, Lang("options", row.caption), row.id));
    const bool grid = Options().GridLines;
    m_fra7->setGridLines(grid);
    m_fra8->setGridLines(grid);
}

// The page numbers do not follow the ids: 150 gives m_fra9 and 160 gives m_fra7. The pointers are
// null until createPages has made the pages.
QWidget *TfrmOptions::pageFor(int id) const
{
    switch (id) {
    case 100:
        return m_fra1;
    case 120:
        return m_fra2;
    case 140:
        return m_fra3;
    case 150:
        return m_fra9;
    case 160:
        return m_fra7;
    case 170:
        return m_fra8;
    case 180:
        return m_fra6;
    case 200:
        return m_fra4;
    case 210:
        return m_fra5;
    case 220:
        return m_fra10;
    case 250:
        return m_fra11;
    default:
        return nullptr;
    }
}

void TfrmOptions::buildTree()
{
    // Top-level nodes are made in a first pass, so a child finds its parent wherever the two rows
    // stand in the table. Sorting waits until all nodes are in.
    ctvOptions->setSortingEnabled(false);
    std::map<int, QTreeWidgetItem *> nodes;
    for (const TOptionsPageRow &row : kOptionsPages)
        if (row.parent == 0) {
            auto *node = new QTreeWidgetItem(ctvOptions, {Lang("options", row.caption)});
            node->setData(0, Qt::UserRole, row.id);
            nodes[row.id] = node;
        }
    for (const TOptionsPageRow &row : kOptionsPages)
        if (row.parent != 0 && nodes.count(row.parent)) {
            auto *node = new QTreeWidgetItem(nodes[row.parent], {Lang("options", row.caption)});
            node->setData(0, Qt::UserRole, row.id);
        }
    ctvOptions->setSortingEnabled(true);
    // Sorting by caption makes the first node depend on the language: with the captions as keyed
    // above, "Exact Time" (220) comes before "General" (100).
    ctvOptions->sortByColumn(0, Qt::AscendingOrder);
    ctvOptions->expandAll();
}

void TfrmOptions::showPage(int id)
{
    // The stack index is not the id, so the frames are searched by property. An unknown id changes
    // nothing, and the tree's selection is not moved along.
    for (int i = 0; i < pszFrame->count(); ++i)
        if (pszFrame->widget(i)->property("pageId").toInt() == id)
            pszFrame->setCurrentIndex(i);
}

int TfrmOptions::currentPageId() const
{
    const QWidget *w = pszFrame->currentWidget();
    // No row has the id 0, so it can stand for an empty stack.
    return w ? w->property("pageId").toInt() : 0;
}

void TfrmOptions::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show loads the settings; hiding and showing the window again keeps the edits
    // in the controls.
    if (m_tracked)
        return;
    m_tracked = true;
    TrackInterface();
    if (QTreeWidgetItem *first = ctvOptions->topLevelItem(0)) {
        ctvOptions->setCurrentItem(first);
        ctvOptions->setFocus();
        // Called directly as well, because setCurrentItem sends no signal when that node is
        // current already.
        showPage(first->data(0, Qt::UserRole).toInt());
    }
}

void TfrmOptions::TrackInterface()
{
    // Calling this again replaces unsaved edits with the values of the record.
    const TOptions &o = Options();
    m_fra1->load(o);
    m_fra9->load(o);
    m_fra6->load(o);
    m_fra4->load(o);
    m_fra5->load(o);
    m_fra7->load(o);
    m_fra8->load(o);
    m_fra3->load(o);
    m_fra2->load(o);
    m_fra9->loadAnchor(o);
    m_fra10->load(o);
    m_fra11->load(o);
}

void TfrmOptions::collect()
{
    // This is the live settings record, not a copy, so the hook called below sees the values
    // collected before it but not those of the pages after it.
    TOptions &o = Options();
    m_fra1->collect(o);
    m_fra9->collectTransparency(o);
    m_fra9->collectAnchor(o);
    m_fra9->collectGridLines(o);
    if (o.MoveInBounds && m_hooks.keepClockOnDesktop)
        m_hooks.keepClockOnDesktop();
    m_fra8->collect(o);
    m_fra10->saveServers();
    m_fra4->collect(o);
    m_fra5->collect(o);
    m_fra3->collect(o);
    m_fra6->collect(o);
    m_fra2->collect(o);
    m_fra10->collect(o);
    m_fra11->collect(o);
    // The themes page wrote Theme into the record when the theme was picked, so this leaves it
    // unchanged.
    m_fra7->collect(o);
}

void TfrmOptions::save()
{
    // The order matters: the record must be complete before it is written, and it is read back
    // before the hook runs, so the clock gets the values as the file yields them.
    collect();
    SaveSettings();
    ReadSettings();
    if (m_hooks.applySettings)
        m_hooks.applySettings();
    accept();
}

} // namespace zt
