/*
 * Shows and edits the list of time servers, and asks one of them for the time or sets the clock
 * from it. load() fills the widgets; saveServers() writes the list to its file while collect()
 * copies the connection settings and the chosen row into the options, so storing the whole page
 * takes both calls. Each change to the number of servers ends in refresh(), which keeps the
 * buttons and the total in step with the list. Both time buttons lead to query(), which runs one
 * request at a time and reports through notifications and the read-only fields.
 */
#include "options/ui/ExactTimePage.h"

#include "core/DateTimeValue.h"
#include "core/ErrorReport.h"
#include "core/Language.h"
#include "core/Log.h"
#include "core/ui/Forms.h"
#include "core/ui/Lists.h"
#include "options/FormatRows.h"
#include "options/ui/OptionsPages.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "timesync/TimeClient.h"
#include "timesync/TimeSync.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace zt {

namespace {

constexpr int kNoticeSeconds = 4;

// Read-only rather than disabled, so the text can still be selected and copied.
QLineEdit *ReadOnlyField(QWidget *parent, const char *name)
{
    auto *edit = NamedControl<QLineEdit>(parent, name);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

TfrmTavrelNTPEdit::TfrmTavrelNTPEdit(const QString &host, QWidget *parent)
    : QDialog(parent)
    , cHost(NamedControl<QLineEdit>(this, "cHost", host))
    , cmdSave(NamedControl<QPushButton>(this, "cmdSave", tr("&Apply")))
    , cmdClose(NamedControl<QPushButton>(this, "cmdClose", tr("&Cancel")))
{
    setObjectName(QStringLiteral("TfrmTavrelNTPEdit"));
    setWindowTitle(Lang("options", "Exact Time"));
    setWindowFlags(
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(300, 90);
    // Enter in the name field then applies the name.
    cmdSave->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cHost);
    layout->addLayout(ButtonRow({cmdSave, cmdClose}));
    // m_result is filled here only. Cancelling, or closing the dialog in another way, leaves it
    // empty, and the callers take an empty answer as "change nothing".
    connect(cmdSave, &QPushButton::clicked, this, [this] {
        m_result = cHost->text();
        accept();
    });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

TfraOptions10::TfraOptions10(QWidget *parent)
    : QWidget(parent)
    , cmdAdd(ToolButton(this, "cmdAdd", "list-add", QStyle::SP_FileDialogNewFolder, Lang("actions", "Add")))
    , cmdEdit(ToolButton(
          this, "cmdEdit", "document-edit", QStyle::SP_FileDialogDetailedView, Lang("actions", "Edit")))
    , cmdDelete(ToolButton(this, "cmdDelete", "list-remove", QStyle::SP_TrashIcon, Lang("actions", "Delete")))
    , cmdDown(ToolButton(this, "cmdDown", "go-down", QStyle::SP_ArrowDown, QString()))
    , cmdUp(ToolButton(this, "cmdUp", "go-up", QStyle::SP_ArrowUp, QString()))
    , lvcServers(NamedControl<QListWidget>(this, "lvcServers"))
    , pFoot(NamedControl<QLabel>(this, "pFoot"))
    , cPort(NamedControl<QSpinBox>(this, "cPort"))
    , cTimeOut(NamedControl<QSpinBox>(this, "cTimeOut"))
    , cTimeLocal(ReadOnlyField(this, "cTimeLocal"))
    , cTimeInternet(ReadOnlyField(this, "cTimeInternet"))
    , cTimeDiff(ReadOnlyField(this, "cTimeDiff"))
    , cmdGetTime(NamedControl<QPushButton>(this, "cmdGetTime", Lang("options", "Get Internet Time")))
    , cmdSyncTime(NamedControl<QPushButton>(this, "cmdSyncTime", Lang("options", "Synchronize Time")))
{
    setObjectName(QStringLiteral("TfraOptions10"));
    cmdAdd->setText(Lang("actions", "Add"));
    cmdEdit->setText(Lang("actions", "Edit"));
    cmdDelete->setText(Lang("actions", "Delete"));
    for (QToolButton *b : {cmdAdd, cmdEdit, cmdDelete})
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    cPort->setRange(0, 65535);
    // A starting value, as is the timeout below; load() replaces both with the stored settings.
    cPort->setValue(37);
    cTimeOut->setRange(0, 600);
    cTimeOut->setValue(10);
    pFoot->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pFoot->setFrameShape(QFrame::StyledPanel);
    // The selection keeps the button face, as the other lists of the window do.
    lvcServers->setStyleSheet(QStringLiteral("QListWidget::item:selected { background: palette(button); "
                                             "color: palette(button-text); }"));

    auto *tools = new QHBoxLayout;
    for (QToolButton *b : {cmdAdd, cmdEdit, cmdDelete, cmdDown, cmdUp})
        tools->addWidget(b);
    tools->addStretch();

    auto *connection = new QGridLayout;
    connection->addWidget(new QLabel(Lang("mail", "Port"), this), 0, 0);
    connection->addWidget(new QLabel(Lang("mail", "Server Timeout"), this), 0, 1);
    connection->addWidget(cPort, 1, 0);
    connection->addWidget(cTimeOut, 1, 1);

    auto *times = new QFormLayout;
    times->addRow(Lang("datetime", "Local Time"), cTimeLocal);
    times->addRow(Lang("datetime", "Internet Time"), cTimeInternet);
    times->addRow(Lang("datetime", "Time Difference"), cTimeDiff);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(lvcServers, 1);
    layout->addWidget(pFoot);
    layout->addLayout(connection);
    layout->addLayout(times);
    layout->addLayout(ButtonRow({cmdGetTime, cmdSyncTime}));

    connect(cmdAdd, &QToolButton::clicked, this, &TfraOptions10::addServer);
    connect(cmdEdit, &QToolButton::clicked, this, &TfraOptions10::editSelected);
    connect(cmdDelete, &QToolButton::clicked, this, &TfraOptions10::deleteSelected);
    connect(cmdUp, &QToolButton::clicked, this, [this] { moveSelected(-1); });
    connect(cmdDown, &QToolButton::clicked, this, [this] { moveSelected(1); });
    // Selecting or deselecting a row switches the edit, delete and move buttons through refresh().
    connect(lvcServers, &QListWidget::itemSelectionChanged, this, &TfraOptions10::refresh);
    connect(cmdGetTime, &QPushButton::clicked, this, &TfraOptions10::getTime);
    connect(cmdSyncTime, &QPushButton::clicked, this, &TfraOptions10::syncTime);

    m_ticker.setInterval(1000);
    connect(&m_ticker, &QTimer::timeout, this, &TfraOptions10::showLocalTime);
    m_ticker.start();
    // The ticker fires for the first time after a full second; this call fills the field at once.
    showLocalTime();
    refresh();
}

void TfraOptions10::load(const TOptions &o)
{
    // addItems() appends, so without this a second load() would list the servers twice.
    lvcServers->clear();
    lvcServers->addItems(LoadServerList(ServerListFile()));
    // A stored index past the list selects nothing; the queries then use the first server.
    if (o.TimeHost >= 0 && o.TimeHost < lvcServers->count())
        lvcServers->setCurrentRow(o.TimeHost);
    cPort->setValue(o.TimePort);
    cTimeOut->setValue(o.TimeTOut);
    // Called directly because an unchanged selection sends no signal, for example when the stored
    // index is out of range, and the total must still be updated.
    refresh();
}

bool TfraOptions10::saveServers()
{
    if (SaveServerList(ServerListFile(), servers()))
        return true;
    ReportError(QStringLiteral("%1 : %2").arg(QStringLiteral("Error write file :"), ServerListFile()));
    return false;
}

void TfraOptions10::collect(TOptions &o)
{
    const QList<QListWidgetItem *> selected = lvcServers->selectedItems();
    // No selection is passed on as -1 and stored as row 0, the same server query() falls back to.
    // The index refers to the list as it stands now, so it matches the file only when
    // saveServers() writes that same list.
    o.TimeHost = TimeHostForSelection(selected.isEmpty() ? -1 : lvcServers->row(selected.first()));
    o.TimePort = cPort->value();
    o.TimeTOut = cTimeOut->value();
}

QStringList TfraOptions10::servers() const
{
    QStringList list;
    for (int i = 0; i < lvcServers->count(); ++i)
        list << lvcServers->item(i)->text();
    return list;
}

void TfraOptions10::refresh()
{
    const bool selected = lvcServers->count() > 0 && !lvcServers->selectedItems().isEmpty();
    for (QToolButton *b : {cmdEdit, cmdDelete, cmdUp, cmdDown})
        b->setEnabled(selected);
    pFoot->setText(TotalText(lvcServers->count()));
}

// The editServer callback, when set, takes the place of the modal dialog. Either way an empty text
// means that no name was given.
QString TfraOptions10::askServer(const QString &host)
{
    if (editServer)
        return editServer(host);
    TfrmTavrelNTPEdit dialog(host, this);
    dialog.exec();
    return dialog.result();
}

void TfraOptions10::addServer()
{
    // This is a reference to a value kept outside the page, so the suggestion and then the answer
    // are stored there as well. After a cancelled dialog it is empty and the list is unchanged.
    QString &host = TimeServerName();
    host = QStringLiteral("127.0.0.1");
    host = askServer(host);
    // A name of blanks only counts as no name.
    if (!host.trimmed().isEmpty()) {
        lvcServers->addItem(host);
        // Adding an item need not change the selection, so the total is updated here.
        refresh();
    }
}

void TfraOptions10::editSelected()
{
    QListWidgetItem *item = lvcServers->currentItem();
    // In a Qt list the current item and the selected item are separate things: an item can be
    // current without being highlighted. Both tests are needed so that only a row the user sees as
    // selected is changed.
    if (!item || !item->isSelected())
        return;
    QString &host = TimeServerName();
    host = askServer(item->text());
    // An empty answer keeps the old name. The number of rows stays the same, so no refresh() is
    // needed.
    if (!host.trimmed().isEmpty())
        item->setText(host);
}

void TfraOptions10::deleteSelected()
{
    QListWidgetItem *item = lvcServers->currentItem();
    if (!item || !item->isSelected())
        return;
    // The destructor of a list item takes it out of its list, so no separate removal is needed.
    // The pointer must not be used after this.
    delete item;
    refresh();
}

// Swaps the texts of two neighbouring rows and leaves the items where they are. That is enough
// because servers() reads nothing but the text. With rows A, B, C and C selected, a step of -1
// gives A, C, B with row 1 selected.
void TfraOptions10::moveSelected(int step)
{
    QListWidgetItem *item = lvcServers->currentItem();
    if (!item || !item->isSelected())
        return;
    const int row = lvcServers->row(item);
    const int target = row + step;
    // The first row cannot go up nor the last one down; the call then does nothing.
    if (target < 0 || target >= lvcServers->count())
        return;
    QListWidgetItem *other = lvcServers->item(target);
    const QString text = item->text();
    item->setText(other->text());
    other->setText(text);
    // The highlight stays on the old row when only texts change, so it is moved after the name.
    // Repeated clicks then carry the same server further.
    lvcServers->setCurrentRow(target);
}

void TfraOptions10::showLocalTime()
{
    // The Internet time goes through the same formatting, so the two fields can be compared
    // directly.
    cTimeLocal->setText(NoticeDateTime(clock().now()));
}

void TfraOptions10::getTime()
{
    query(false);
}

void TfraOptions10::syncTime()
{
    query(true);
}

// Asks the chosen server for its time, and with `setClock` also has the client synchronise the
// clock. The fields show the time received by the first request in both cases.
void TfraOptions10::query(bool setClock)
{
    // The wait runs the event loop: a second click meanwhile must not start another query.
    if (m_busy || lvcServers->count() == 0)
        return;
    const QList<QListWidgetItem *> selected = lvcServers->selectedItems();
    // With nothing selected the first server is used; the count was checked above, so item(0)
    // exists.
    const QString host = (selected.isEmpty() ? lvcServers->item(0) : selected.first())->text();
    if (host.isEmpty())
        return;
    const QString title = setClock ? cmdSyncTime->text() : cmdGetTime->text();
    // The flag is needed besides the disabled buttons because getTime() and syncTime() are public
    // and can be called without a click.
    m_busy = true;
    cmdGetTime->setEnabled(false);
    cmdSyncTime->setEnabled(false);
    try {
        ShowNotification(title, host, kNoticeSeconds);
        TimeClient client;
        client.Host = host;
        client.Port = cPort->value();
        // The field's value is multiplied by 1000 for the client: 10 becomes 10000. The same limit
        // is used for reading.
        client.Timeout = cTimeOut->value() * 1000;
        client.ReadTimeout = client.Timeout;
        const QDateTime internet = client.DateTime();
        if (setClock) {
            const bool ok = client.SyncTime();
            ShowNotification(title,
                ok ? host + QStringLiteral(" : Ok") : host + QStringLiteral(" : Error ") + client.lastError(),
                kNoticeSeconds);
        }
        if (internet.isValid()) {
            cTimeInternet->setText(NoticeDateTime(internet));
            // Milliseconds divided by 86400000 give days: 5400000 ms is 0.0625 days and reads "0
            // Days 1 Hours 90 Min 5400 Sec".
            cTimeDiff->setText(TimeDifferenceText(clock().now().msecsTo(internet) / 86400000.0));
        } else {
            // Clearing both fields keeps an earlier server's answer from being taken for this
            // one's.
            cTimeInternet->clear();
            cTimeDiff->clear();
            // When setting the clock, the result of SyncTime() has already been announced.
            if (!setClock)
                ShowNotification(title, host + QStringLiteral(" : Error "), kNoticeSeconds);
        }
        client.Disconnect();
    } catch (const Error &e) {
        ShowNotification(QStringLiteral("Error"), e.message(), kNoticeSeconds);
    }
    // Reached after a normal end and after a caught Error alike, so a failed request leaves the
    // page ready for another try.
    cmdGetTime->setEnabled(true);
    cmdSyncTime->setEnabled(true);
    m_busy = false;
}

} // namespace zt
