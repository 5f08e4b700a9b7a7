#include "options/ui/ThemesPage.h"

#include "clock/Theme.h"
#include "clock/editor/ThemeEditor.h"
#include "controls/ui/PanelWidget.h"
#include "core/ErrorReport.h"
#include "core/Language.h"
#include "core/Options.h"
#include "core/ui/Forms.h"
#include "core/ui/Lists.h"
#include "core/ui/MessageBoxes.h"
#include "platform/FileSave.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zt {

namespace {

QIcon themeIcon(const char *name, QStyle::StandardPixmap fallback, const QWidget *w)
{
    return QIcon::fromTheme(QString::fromLatin1(name), w->style()->standardIcon(fallback));
}

// A name that stays a file inside the themes folder.
bool isFileName(const QString &name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QChar(0)) && name != QLatin1String(".")
        && name != QLatin1String("..");
}

} // namespace

TfraOptions7::TfraOptions7(QWidget *parent)
    : QWidget(parent)
    , pnThemesFoot(new PanelWidget(this))
    , cmdRefresh(CommandButton(this, "cmdRefresh", Lang("actions", "Refresh"),
          themeIcon("view-refresh", QStyle::SP_BrowserReload, this)))
    , cmdAdd(CommandButton(this, "cmdAdd", Lang("actions", "Add"),
          themeIcon("list-add", QStyle::SP_FileDialogNewFolder, this)))
    , cmdEdit(CommandButton(this, "cmdEdit", Lang("actions", "Edit"),
          themeIcon("document-edit", QStyle::SP_FileDialogDetailedView, this)))
    , cmdDelete(CommandButton(
          this, "cmdDelete", Lang("actions", "Delete"), themeIcon("edit-delete", QStyle::SP_TrashIcon, this)))
    , lvcThemes(NamedControl<QTableWidget>(this, "lvcThemes", 0, 2))
{
    setObjectName(QStringLiteral("TfraOptions7"));
    pnThemesFoot->setObjectName(QStringLiteral("pnThemesFoot"));
    pnThemesFoot->panel().setAlignment(taRightJustify);
    pnThemesFoot->setFixedHeight(fontMetrics().height() + 6);

    askName = [this](const QString &initial) {
        bool ok = false;
        const QString name = QInputDialog::getText(
            this, Options().ApplicationTitle, QStringLiteral("New Name:"), QLineEdit::Normal, initial, &ok);
        return ok ? name : initial;
    };
    editTheme = [this] { openEditor(); };

    lvcThemes->horizontalHeader()->hide();
    lvcThemes->verticalHeader()->hide();
    lvcThemes->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvcThemes->setSelectionMode(QAbstractItemView::SingleSelection);
    lvcThemes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvcThemes->setShowGrid(false);
    lvcThemes->setWordWrap(false);
    lvcThemes->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    lvcThemes->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    lvcThemes->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The selected row keeps the text's colour on the button face.
    QPalette pal = lvcThemes->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(g, QPalette::Highlight, pal.color(QPalette::Button));
        pal.setColor(g, QPalette::HighlightedText, pal.color(QPalette::ButtonText));
    }
    lvcThemes->setPalette(pal);

    connect(cmdRefresh, &QToolButton::clicked, this, &TfraOptions7::RefreshThemeList);
    connect(cmdAdd, &QToolButton::clicked, this, &TfraOptions7::addTheme);
    connect(cmdEdit, &QToolButton::clicked, this, [this] {
        editTheme();
        // An edit of a shipped theme may have saved it as a copy under a new name.
        RefreshThemeList();
    });
    connect(cmdDelete, &QToolButton::clicked, this, &TfraOptions7::deleteTheme);
    connect(lvcThemes, &QTableWidget::itemSelectionChanged, this, [this] {
        if (!m_refreshing)
            SelectTheme();
    });
    // A click on the row already selected makes it current again when the names differ in case.
    connect(lvcThemes, &QTableWidget::cellClicked, this, [this](int row) {
        if (row >= 0 && row < m_themes.size() && m_themes[row].name != Options().Theme)
            SelectTheme();
    });

    auto *tools = new QHBoxLayout;
    tools->setSpacing(2);
    for (QToolButton *b : {cmdRefresh, cmdAdd, cmdEdit, cmdDelete})
        tools->addWidget(b);
    tools->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(tools);
    layout->addWidget(lvcThemes, 1);
    layout->addWidget(pnThemesFoot);
    UpdateThemeButtons();
}

TfraOptions7::~TfraOptions7() = default;

void TfraOptions7::load(const TOptions &o)
{
    setGridLines(o.GridLines);
    RefreshThemeList();
}

void TfraOptions7::collect(TOptions &o)
{
    o.Theme = Options().Theme;
}

void TfraOptions7::setGridLines(bool on)
{
    lvcThemes->setShowGrid(on);
}

int TfraOptions7::selectedRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = lvcThemes->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void TfraOptions7::RefreshThemeList()
{
    m_refreshing = true;
    lvcThemes->setUpdatesEnabled(false);
    lvcThemes->clearContents();
    m_themes = ListThemeFiles(shippedPlaces);
    lvcThemes->setRowCount(int(m_themes.size()));
    // The theme of that very name when there is one, else its namesake in another letter case.
    const QString current = Options().Theme;
    int selected = -1;
    for (int row = 0; row < m_themes.size(); ++row) {
        const TThemeFileEntry &t = m_themes[row];
        auto *name = new QTableWidgetItem(t.name);
        auto *size = new QTableWidgetItem(ThemeSizeText(t.size));
        size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lvcThemes->setItem(row, 0, name);
        lvcThemes->setItem(row, 1, size);
        if (t.name == current || (selected < 0 && t.name.compare(current, Qt::CaseInsensitive) == 0))
            selected = row;
    }
    lvcThemes->clearSelection();
    if (selected >= 0) {
        lvcThemes->selectRow(selected);
        lvcThemes->setCurrentCell(selected, 0);
    }
    lvcThemes->setUpdatesEnabled(true);
    m_refreshing = false;
    UpdateThemeButtons();
}

void TfraOptions7::UpdateThemeButtons()
{
    const int row = selectedRow();
    const bool selected = row >= 0 && row < m_themes.size();
    cmdEdit->setEnabled(selected);
    // The program's own copy of a shipped theme is not the user's to delete.
    cmdDelete->setEnabled(selected && !m_themes[row].shipped);
    cmdDelete->setToolTip(selected && m_themes[row].shipped
            ? QStringLiteral("A theme that comes with the program")
            : QString());
    pnThemesFoot->panel().setCaption(TotalText(int(m_themes.size())));
}

void TfraOptions7::SelectTheme()
{
    UpdateThemeButtons();
    const int row = selectedRow();
    if (row < 0 || row >= m_themes.size())
        return;
    const TThemeFileEntry &t = m_themes[row];
    pnThemesFoot->panel().setCaption(t.name);
    Options().Theme = t.name;
    // A file gone since the listing changes nothing: the clock gets the values it has.
    const QString problem = LoadThemeFile(t.file, ThemeValues());
    if (!problem.isEmpty())
        ReportError(problem);
    if (applyTheme)
        applyTheme();
}

void TfraOptions7::addTheme()
{
    const QString name = askName(Options().Theme + QStringLiteral("New")).trimmed();
    const QString title = Options().ApplicationTitle;
    if (name.isEmpty()) {
        TMessageBox::information(this, title, QStringLiteral("Empty string...."));
        return;
    }
    if (!isFileName(name)) {
        TMessageBox::information(this, title, QStringLiteral("A theme name cannot hold \"/\"."));
        return;
    }
    // Names are matched as the list selects them, so "Default" cannot stand beside "default".
    const QString file = ThemeFileName(name);
    bool exists = QFileInfo::exists(file);
    for (const TThemeFileEntry &t : ListThemeFiles(shippedPlaces))
        exists = exists || t.name.compare(name, Qt::CaseInsensitive) == 0;
    if (exists) {
        TMessageBox::information(this, title, QStringLiteral("File already exists...."));
        return;
    }
    QString error;
    if (!MakeFolder(QFileInfo(file).path(), &error))
        ReportError(QFileInfo(file).path() + QStringLiteral(": ") + error);
    // The editor shows the values of the theme that was current, under the new name; the
    // file is written when the user applies them.
    Options().Theme = name;
    editTheme();
    RefreshThemeList();
}

void TfraOptions7::deleteTheme()
{
    const int row = selectedRow();
    const QString theme = Options().Theme;
    if (TMessageBox::question(
            this, QStringLiteral("Confirm"), QStringLiteral("Delete ") + theme + QLatin1Char('?'))
        != QMessageBox::Ok)
        return;
    // The file of the selected row, which is the current theme's, whatever its letter case.
    QString file = ThemeFileName(theme);
    if (row >= 0 && row < m_themes.size() && !m_themes[row].shipped)
        file = m_themes[row].file;
    // The program's own files stay, also where they lie in the user's folder.
    if (QFileInfo(file).isFile()
        && !IsShippedThemeFile(file, QFileInfo(ThemeFileName(theme)).path(), shippedPlaces))
        QFile::remove(file); // a file that cannot go is listed again, without a message
    RefreshThemeList();
    if (m_themes.isEmpty())
        return;
    // The first theme becomes current and is applied, even when it was selected already.
    m_refreshing = true;
    lvcThemes->selectRow(0);
    m_refreshing = false;
    SelectTheme();
}

void TfraOptions7::openEditor()
{
    TTavrelThemeEditor editor(this);
    editor.applyTheme = applyTheme;
    editor.shippedPlaces = shippedPlaces;
    editor.exec();
}

} // namespace zt
