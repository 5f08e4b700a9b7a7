/*
 * Shows the contacts page: categories and their contacts on the left, the chosen contact's details
 * on the right. A change of category refills the contact list, and that in turn refills the
 * details, so control runs from RefreshContacts through fillContacts to contactClicked. List rows
 * carry collection IDs, which are turned into positions just before an item is read or changed.
 * The remembered category and contact IDs bring the selection back after each refill, while
 * m_filling silences the selection signals that a refill sets off. Edits change the shared
 * collections first and then rebuild the lists from them.
 */
#include "app/ui/ContactsFrame.h"

#include "controls/ui/PlainTextField.h"
#include "core/DateTimeValue.h"
#include "core/Encodings.h"
#include "core/ErrorReport.h"
#include "core/Language.h"
#include "core/Log.h"
#include "core/Options.h"
#include "core/ui/Forms.h"
#include "core/ui/Icons.h"
#include "core/ui/Lists.h"
#include "core/ui/MessageBoxes.h"
#include "organiser/Categories.h"
#include "organiser/ContactPhoto.h"
#include "organiser/Contacts.h"
#include "organiser/ui/CategoryDialog.h"
#include "organiser/ui/ContactDialog.h"
#include "platform/Error.h"
#include "platform/Launcher.h"

#include <QCollator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace zt {

namespace {

// Side of the photo box in device-independent pixels; showDetails multiplies it by the screen's
// ratio before scaling.
constexpr int kImageBox = 120;
const QColor kEvenRow(0xF6, 0xF6, 0xF6);

QString contactsText(const char *key)
{
    return Lang("contacts", key);
}

// The selected line is drawn on the button face, as in the rest of the manager's lists.
void ButtonFaceSelection(QWidget *list)
{
    // This is a copy, so the changes take effect only through setPalette below. Setting both the
    // active and the inactive group keeps the selected row looking the same when the focus moves
    // elsewhere.
    QPalette palette = list->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, palette.color(QPalette::Button));
        palette.setColor(group, QPalette::HighlightedText, palette.color(QPalette::ButtonText));
    }
    list->setPalette(palette);
}

QTreeWidget *FlatList(QWidget *parent, const char *name)
{
    auto *list = NamedControl<QTreeWidget>(parent, name);
    list->setHeaderHidden(true);
    list->setColumnCount(1);
    list->setRootIsDecorated(false);
    // Single selection is what lets SelectedID take the first selected item as the whole answer.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    ButtonFaceSelection(list);
    return list;
}

// Any line break as one space: texts typed in the editor break lines without a carriage return.
QString OneLine(const QString &text)
{
    QString out = OneLineText(text);
    out.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

// Reads the ID that the fill methods stored under Qt::UserRole, not a row number, so the result
// stays right after SortContacts has moved the rows. Gives -1 when nothing is selected.
int SelectedID(const QTreeWidget *list)
{
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : selected.first()->data(0, Qt::UserRole).toInt();
}

// Leaves the selection as it was when no row has this ID, for example after the item was deleted.
// Callers that need a selection therefore check for one afterwards and fall back to the first row.
void SelectID(QTreeWidget *list, int id)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toInt() == id) {
            list->setCurrentItem(item);
            item->setSelected(true);
            return;
        }
    }
}

} // namespace

// The two dialog runners are plain members holding a default that opens the dialog modally, so a
// caller can replace them. The collections are held by reference and must outlive the frame.
// lastCategory and lastContact are matched against row IDs in the first fill; a value that matches
// nothing ends in the first row being selected.
TfrmFrame6::TfrmFrame6(
    TMyCategory &categories, TMyContact &contacts, int lastCategory, int lastContact, QWidget *parent)
    : TManagerFrame("frmFrame6", Lang("events", "Contacts"), parent)
    , splContacts(NamedControl<QSplitter>(this, "splContacts", Qt::Horizontal))
    , runCategoryDialog([](TfrmTavrelCategoryDetails &d) { return d.exec() == QDialog::Accepted; })
    , runContactDialog([](TfrmTavrelContactDetails &d) { return d.exec() == QDialog::Accepted; })
    , m_categories(categories)
    , m_contacts(contacts)
    , m_selectCategory(lastCategory)
    , m_selectContact(lastContact)
{
    // The build methods create the buttons, lists and panels, so both must run before the
    // connections below, which use those pointers. They also take splContacts as parent, so the
    // splitter has to exist first.
    splContacts->addWidget(buildLeft());
    splContacts->addWidget(buildRight());
    splContacts->setStretchFactor(0, 2);
    splContacts->setStretchFactor(1, 3);
    splContacts->setChildrenCollapsible(false);
    body()->addWidget(splContacts, 1);

    connect(cmdCategoryAdd, &QToolButton::clicked, this, &TfrmFrame6::AddCategory);
    connect(cmdCategoryEdit, &QToolButton::clicked, this, &TfrmFrame6::EditCategory);
    connect(cmdCategoryDelete, &QToolButton::clicked, this, &TfrmFrame6::DeleteCategory);
    connect(cmdContactAdd, &QToolButton::clicked, this, &TfrmFrame6::AddContact);
    connect(cmdContactEdit, &QToolButton::clicked, this, &TfrmFrame6::EditContact);
    connect(cmdContactDelete, &QToolButton::clicked, this, &TfrmFrame6::DeleteContact);
    connect(cmdPD, &QToolButton::clicked, this, [this] { SortContacts(true); });
    connect(cmdPU, &QToolButton::clicked, this, [this] { SortContacts(false); });
    connect(cmdURL, &QToolButton::clicked, this, &TfrmFrame6::OpenWebPage);
    connect(cmdmail, &QToolButton::clicked, this, &TfrmFrame6::SendMail);
    // These three buttons start unchecked and their panels start hidden, so passing the toggled
    // state straight to setVisible keeps button and panel in step.
    connect(cmdNotes, &QToolButton::toggled, pNotes, &QWidget::setVisible);
    connect(cmdPhoto, &QToolButton::toggled, pPhoto, &QWidget::setVisible);
    connect(cmdAdv, &QToolButton::toggled, pAdv, &QWidget::setVisible);
    // A selection change by mouse or keyboard arrives here as well as one made by code; the
    // handler tells a refill apart by m_filling.
    connect(ctvCategory, &QTreeWidget::itemSelectionChanged, this, &TfrmFrame6::categoryClicked);
    connect(ctvCategory, &QTreeWidget::itemDoubleClicked, this, [this] { EditCategory(); });
    connect(ctvContact, &QTreeWidget::itemSelectionChanged, this, &TfrmFrame6::contactClicked);
    connect(ctvContact, &QTreeWidget::itemDoubleClicked, this, [this] { EditContact(); });
    // Sends the contact list's key presses through eventFilter, which adds the Insert and Enter
    // shortcuts.
    ctvContact->installEventFilter(this);

    // A page that cannot fill itself opens with what it has.
    try {
        RefreshContacts();
    } catch (const Error &) {
    }
}

TfrmFrame6::~TfrmFrame6() = default;

QLabel *TfrmFrame6::sectionBar(const char *name, const QString &text)
{
    auto *bar = NamedControl<QLabel>(this, name, QStringLiteral("  ") + text);
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setMargin(2);
    bar->setBackgroundRole(QPalette::Mid);
    // Without the automatic fill the label would not paint its background role, and the bar would
    // look like ordinary text.
    bar->setAutoFillBackground(true);
    QFont font = bar->font();
    font.setBold(true);
    bar->setFont(font);
    return bar;
}

QWidget *TfrmFrame6::buildLeft()
{
    auto *left = new QWidget(splContacts);
    lbCategory = sectionBar("lbCategory", contactsText("Category"));
    cmdCategoryAdd
        = toolButton("cmdCategoryAdd", QString(), ThemeIcon("list-add", QLatin1Char('+'), Qt::darkGreen));
    cmdCategoryEdit = toolButton(
        "cmdCategoryEdit", QString(), ThemeIcon("document-edit", QStyle::SP_FileDialogDetailedView));
    cmdCategoryDelete
        = toolButton("cmdCategoryDelete", QString(), ThemeIcon("edit-delete", QStyle::SP_TrashIcon));
    ctvCategory = FlatList(this, "ctvCategory");
    lbContacts = sectionBar("lbContacts", Lang("events", "Contacts"));
    cmdContactAdd
        = toolButton("cmdContactAdd", QString(), ThemeIcon("contact-new", QLatin1Char('+'), Qt::darkGreen));
    cmdContactEdit = toolButton(
        "cmdContactEdit", QString(), ThemeIcon("document-edit", QStyle::SP_FileDialogDetailedView));
    cmdContactDelete
        = toolButton("cmdContactDelete", QString(), ThemeIcon("edit-delete", QStyle::SP_TrashIcon));
    cmdPD = toolButton("cmdPD", QString(), ThemeIcon("view-sort-ascending", QStyle::SP_ArrowDown));
    cmdPU = toolButton("cmdPU", QString(), ThemeIcon("view-sort-descending", QStyle::SP_ArrowUp));
    ctvContact = FlatList(this, "ctvContact");
    pFoot = footer();

    // The table copies the button pointers, so it has to come after the buttons are created above.
    const struct {
        QToolButton *button;
        QString hint;
    } hints[] = {
        {cmdCategoryAdd, Lang("actions", "Add")},
        {cmdCategoryEdit, Lang("actions", "Edit")},
        {cmdCategoryDelete, Lang("actions", "Delete")},
        {cmdContactAdd, Lang("actions", "Add")},
        {cmdContactEdit, Lang("actions", "Edit")},
        {cmdContactDelete, Lang("actions", "Delete")},
    };
    for (const auto &h : hints) {
        h.button->setToolTip(h.hint);
        h.button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    for (QToolButton *b : {cmdPD, cmdPU})
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);

    auto *categoryBar = new QHBoxLayout;
    categoryBar->addWidget(lbCategory, 1);
    for (QToolButton *b : {cmdCategoryAdd, cmdCategoryEdit, cmdCategoryDelete})
        categoryBar->addWidget(b);
    auto *contactBar = new QHBoxLayout;
    contactBar->addWidget(lbContacts, 1);
    for (QToolButton *b : {cmdContactAdd, cmdContactEdit, cmdContactDelete, cmdPD, cmdPU})
        contactBar->addWidget(b);

    auto *layout = new QVBoxLayout(left);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(categoryBar);
    layout->addWidget(ctvCategory, 2);
    layout->addLayout(contactBar);
    layout->addWidget(ctvContact, 3);
    layout->addWidget(pFoot);
    return left;
}

QWidget *TfrmFrame6::buildRight()
{
    auto *right = new QWidget(splContacts);
    lbContactInfo = sectionBar("lbContactInfo", contactsText("Contact info"));
    cmdNotes
        = toolButton("cmdNotes", QString(), ThemeIcon("text-x-generic", QLatin1Char('N'), QColor(0x2e7d32)));
    cmdPhoto
        = toolButton("cmdPhoto", QString(), ThemeIcon("image-x-generic", QLatin1Char('P'), QColor(0x6a1b9a)));
    cmdAdv = toolButton("cmdAdv", QString(), ThemeIcon("emblem-web", QLatin1Char('@'), QColor(0x1565c0)));
    cmdNotes->setToolTip(contactsText("Note"));
    cmdPhoto->setToolTip(contactsText("Photo"));
    cmdAdv->setToolTip(Lang("actions", "Advanced"));
    // Checkable makes each button a switch that emits toggled, the signal the constructor ties to
    // its panel.
    for (QToolButton *b : {cmdNotes, cmdPhoto, cmdAdv}) {
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }

    lvvDetails = NamedControl<QTableWidget>(this, "lvvDetails", 0, 2);
    lvvDetails->horizontalHeader()->hide();
    lvvDetails->verticalHeader()->hide();
    lvvDetails->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    lvvDetails->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvvDetails->setSelectionMode(QAbstractItemView::SingleSelection);
    // The table is for reading only; changes to a contact go through the contact dialog.
    lvvDetails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvvDetails->setWordWrap(false);
    lvvDetails->setShowGrid(false);
    // The vertical header is hidden but still sets the row height, here the font's height plus 6
    // pixels.
    lvvDetails->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);

    pAdv = NamedControl<QWidget>(this, "pAdv");
    lURL = NamedControl<QLabel>(this, "lURL");
    lMail = NamedControl<QLabel>(this, "lMail");
    cmdURL = toolButton(
        "cmdURL", QString(), ThemeIcon("internet-web-browser", QLatin1Char('W'), QColor(0x1565c0)));
    cmdmail = toolButton("cmdmail", QString(), ThemeIcon("mail-send", QLatin1Char('M'), QColor(0xc62828)));
    cmdURL->setToolTip(contactsText("Web Page"));
    cmdmail->setToolTip(contactsText("E-mail"));
    for (QToolButton *b : {cmdURL, cmdmail})
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Lets the user select and copy the address with the mouse; opening it is left to the button
    // beside it.
    for (QLabel *l : {lURL, lMail})
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *adv = new QGridLayout(pAdv);
    adv->setContentsMargins(0, 0, 0, 0);
    adv->addWidget(cmdURL, 0, 0);
    adv->addWidget(lURL, 0, 1);
    adv->addWidget(cmdmail, 1, 0);
    adv->addWidget(lMail, 1, 1);
    adv->setColumnStretch(1, 1);

    pPhoto = NamedControl<QWidget>(this, "pPhoto");
    pImage = NamedControl<QLabel>(this, "pImage");
    // A fixed box keeps the panel the same size with a large photo, a small one or none.
    pImage->setFixedSize(kImageBox, kImageBox);
    pImage->setAlignment(Qt::AlignCenter);
    pImage->setFrameShape(QFrame::StyledPanel);
    auto *photo = new QHBoxLayout(pPhoto);
    photo->setContentsMargins(0, 0, 0, 0);
    photo->addWidget(pImage);
    photo->addStretch();

    pNotes = NamedControl<QWidget>(this, "pNotes");
    mNotes = NamedControl<TPlainTextField>(this, "mNotes");
    mNotes->setReadOnly(true);
    // Room for about four lines of text; longer notes do not make the panel grow.
    mNotes->setFixedHeight(fontMetrics().lineSpacing() * 4 + 12);
    auto *notes = new QVBoxLayout(pNotes);
    notes->setContentsMargins(0, 0, 0, 0);
    notes->addWidget(mNotes);

    for (QWidget *panel : {pNotes, pPhoto, pAdv})
        panel->hide();

    auto *bar = new QHBoxLayout;
    bar->addWidget(lbContactInfo, 1);
    for (QToolButton *b : {cmdNotes, cmdPhoto, cmdAdv})
        bar->addWidget(b);
    auto *layout = new QVBoxLayout(right);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(pAdv);
    layout->addWidget(pPhoto);
    layout->addWidget(lvvDetails, 1);
    layout->addWidget(pNotes);
    return right;
}

void TfrmFrame6::setGridLines(bool on)
{
    lvvDetails->setShowGrid(on);
}

int TfrmFrame6::SelectedCategoryID() const
{
    return SelectedID(ctvCategory);
}

int TfrmFrame6::SelectedContactID() const
{
    return SelectedID(ctvContact);
}

// Gives the position in the category collection, not the ID, or -1 when no category is selected.
int TfrmFrame6::lastCategory() const
{
    const int id = SelectedCategoryID();
    return id < 0 ? -1 : m_categories.IndexOfID(id);
}

// Turns the selected contact into its place among the contacts that are not marked deleted. With
// the selection at position 3 and position 1 marked deleted, positions 0 and 2 are counted and the
// result is 2.
int TfrmFrame6::lastContact() const
{
    const int position = m_contacts.IndexOfID(SelectedContactID());
    if (position < 0)
        return -1;
    // Contacts marked deleted are not written, so they take no place in the file.
    int place = 0;
    for (int p = 0; p < position; ++p)
        if (!m_contacts.Items(p).Deleted)
            ++place;
    return place;
}

// Rebuilds the whole page from the collections. Callers that want a certain category or contact
// shown set m_selectCategory and m_selectContact first, since the old rows and their selection are
// thrown away here.
void TfrmFrame6::RefreshContacts()
{
    // Clearing and selecting emit selection signals; without this guard categoryClicked would
    // refill the contacts halfway through and overwrite the remembered category.
    m_filling = true;
    ctvCategory->clear();
    for (int p = 0; p < m_categories.Count(); ++p) {
        auto *item = new QTreeWidgetItem(ctvCategory);
        item->setText(0, m_categories.Items(p).Name);
        item->setData(0, Qt::UserRole, m_categories.IDOf(p));
        item->setIcon(0, ThemeIcon("folder", QStyle::SP_DirIcon));
    }
    SelectID(ctvCategory, m_selectCategory);
    // Without a category chosen the page would show no contact at all.
    if (ctvCategory->selectedItems().isEmpty() && ctvCategory->topLevelItemCount() > 0) {
        ctvCategory->setCurrentItem(ctvCategory->topLevelItem(0));
        ctvCategory->topLevelItem(0)->setSelected(true);
    }
    // The guard is lifted before fillContacts, which sets it again for its own work. The contacts
    // are then filled once by the direct call, not by a signal.
    m_filling = false;
    const bool any = !m_categories.isEmpty();
    cmdCategoryEdit->setEnabled(any);
    cmdCategoryDelete->setEnabled(any);
    fillContacts();
}

// Lists the contacts of the selected category in collection order, so an order made by
// SortContacts lasts only until the next refill.
void TfrmFrame6::fillContacts()
{
    m_filling = true;
    clearDetails();
    ctvContact->clear();
    const int category = SelectedCategoryID();
    for (int p = 0; p < m_contacts.Count(); ++p) {
        const TMyContactItem &c = m_contacts.Items(p);
        // With no category selected the ID is -1, and every contact is passed over, whatever its
        // ParentID. Contacts marked deleted are left out of the list and so of the total as well.
        if (c.Deleted || category < 0 || c.ParentID != category)
            continue;
        auto *item = new QTreeWidgetItem(ctvContact);
        // Trimming removes the joining space when one name is missing: an empty last name with
        // "Ann" gives "Ann", not " Ann".
        item->setText(0, OneLine(c.LastName + QLatin1Char(' ') + c.FirstName).trimmed());
        item->setData(0, Qt::UserRole, m_contacts.IDOf(p));
        item->setIcon(0, ThemeIcon("x-office-contact", QStyle::SP_FileIcon));
    }
    SelectID(ctvContact, m_selectContact);
    // The remembered contact may belong to another category or be gone; the first row then takes
    // its place so that the details are not left empty beside a filled list.
    if (ctvContact->topLevelItemCount() > 0 && ctvContact->selectedItems().isEmpty()) {
        ctvContact->setCurrentItem(ctvContact->topLevelItem(0));
        ctvContact->topLevelItem(0)->setSelected(true);
    }
    m_filling = false;
    pFoot->setText(TotalText(ctvContact->topLevelItemCount()));
    // The signals were silenced during the fill, so the details and the Edit and Delete buttons
    // are brought up to date by this direct call. It also covers an empty list, where it disables
    // both buttons.
    contactClicked();
}

void TfrmFrame6::categoryClicked()
{
    if (m_filling)
        return;
    // A lost selection does not erase the remembered category, but the contact list is still
    // refilled and comes out empty.
    const int id = SelectedCategoryID();
    if (id >= 0)
        m_selectCategory = id;
    fillContacts();
}

void TfrmFrame6::contactClicked()
{
    if (m_filling)
        return;
    const int id = SelectedContactID();
    // The ID is looked up anew each time because removing a contact can shift the positions of
    // those after it.
    const int position = id < 0 ? -1 : m_contacts.IndexOfID(id);
    if (id >= 0)
        m_selectContact = id;
    cmdContactEdit->setEnabled(position >= 0);
    cmdContactDelete->setEnabled(position >= 0);
    if (position < 0)
        clearDetails();
    else
        showDetails(position);
}

// Disables the web and mail buttons along with emptying their labels, as showDetails enables each
// one only for a label with text.
void TfrmFrame6::clearDetails()
{
    lvvDetails->setRowCount(0);
    lURL->clear();
    lMail->clear();
    cmdURL->setEnabled(false);
    cmdmail->setEnabled(false);
    pImage->clear();
    mNotes->clear();
}

void TfrmFrame6::showDetails(int position)
{
    const TMyContactItem &c = m_contacts.Items(position);
    // OpenWebPage and SendMail read these labels, not the contact. Trimming means an entry of
    // spaces alone counts as empty and leaves its button disabled.
    lURL->setText(c.WebPage.trimmed());
    lMail->setText(c.Email.trimmed());
    cmdURL->setEnabled(!lURL->text().isEmpty());
    cmdmail->setEnabled(!lMail->text().isEmpty());

    // Cleared first so that a contact whose photo is missing or unreadable does not keep the
    // previous contact's picture.
    pImage->clear();
    const QImage image = ReadContactPhoto(c.Photo);
    if (!image.isNull()) {
        const qreal ratio = devicePixelRatioF();
        // Scales to real screen pixels and then marks the pixmap with the ratio, so it stays sharp
        // on a dense screen. At ratio 2 a 400 by 200 photo becomes 240 by 120 pixels and is drawn
        // as 120 by 60, inside the box.
        QPixmap pixmap = QPixmap::fromImage(
            image.scaled(QSize(kImageBox, kImageBox) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        pixmap.setDevicePixelRatio(ratio);
        pImage->setPixmap(pixmap);
    }
    mNotes->setText(c.Notes);

    const TDateTimeText dates;
    // The date is formatted only when the Birthday flag is set; otherwise the text is empty and
    // the loop below leaves the row out.
    const QString birthday = c.Birthday ? dates.formatDate(DateOfValue(c.BirthdayDate)) : QString();
    // The anniversary's row is always there; it stays empty for a contact without one.
    const QString anniversary
        = HasAnniversary(c.Anniversary) ? dates.formatDate(DateOfValue(c.Anniversary)) : QString();
    // The order here is the order on screen. Country to Zip appear twice with the same labels:
    // first from the contact's plain fields, then from the fields that start with B.
    const struct {
        const char *label;
        QString value;
    } rows[] = {
        {"Last Name", c.LastName},
        {"First Name", c.FirstName},
        {"Second Name", c.SecName},
        {"Company", c.Company},
        {"Profession", c.Profession},
        {"Job Title", c.JobTitle},
        {"Country", c.Country},
        {"State", c.State},
        {"City", c.City},
        {"Street", c.Street},
        {"Building", c.Building},
        {"Flat", c.Flat},
        {"Zip", c.Zip},
        {"Web Page", c.WebPage},
        {"E-mail", c.Email},
        {"ICQ", c.ICQ},
        {"Work Phone", c.WorkTel},
        {"Home Phone", c.HomeTel},
        {"Mobile", c.Mobile},
        {"Fax", c.Fax},
        {"Pager", c.Pager},
        {"Birthday", birthday},
        {"Nick Name", c.NickName},
        {"Salutation", c.Salutation},
        {"Suffix", c.Suffix},
        {"Husband or Wife", c.HusbandWife},
        {"Anniversary", anniversary},
        {"Office", c.Office},
        {"Chief", c.Chief},
        {"Assistent", c.Assistent},
        {"Country", c.BCountry},
        {"State", c.BState},
        {"City", c.BCity},
        {"Street", c.BStreet},
        {"Building", c.BBuilding},
        {"Flat", c.BFlat},
        {"Zip", c.BZip},
        {"Gender", c.Gender},
        {"Children", OneLine(c.Children)},
    };
    lvvDetails->setRowCount(0);
    const QColor window = palette().color(QPalette::Base);
    for (const auto &r : rows) {
        // qstrcmp gives 0 for equal texts, so a blank value is skipped unless its label is
        // Anniversary.
        if (r.value.trimmed().isEmpty() && qstrcmp(r.label, "Anniversary") != 0)
            continue;
        // The row number counts rows already shown, not table entries, so the two background
        // colours still alternate when blank fields are skipped.
        const int row = lvvDetails->rowCount();
        lvvDetails->insertRow(row);
        auto *label = new QTableWidgetItem(contactsText(r.label));
        auto *value = new QTableWidgetItem(r.value);
        for (QTableWidgetItem *item : {label, value})
            item->setBackground(row % 2 == 0 ? kEvenRow : window);
        // The table takes ownership of both items, so they are not deleted here.
        lvvDetails->setItem(row, 0, label);
        lvvDetails->setItem(row, 1, value);
    }
}

// Contacts and categories go into one file and are written together. A failed save is reported and
// not passed on, so the change stays in memory and the caller carries on with its refresh.
void TfrmFrame6::saveFile()
{
    try {
        SaveContactsFile(Options().ContactsFile, m_contacts, m_categories);
    } catch (const Error &e) {
        ReportError(e.message());
    }
}

void TfrmFrame6::AddCategory()
{
    TfrmTavrelCategoryDetails dialog(this);
    dialog.setWindowTitle(AddCategoryCaption());
    dialog.txtCategory->setText(Lang("actions", "New"));
    if (!runCategoryDialog(dialog))
        return;
    m_categories.AddCategory(dialog.txtCategory->text());
    // The new category is the last in the collection; remembering its ID makes the refresh select
    // it.
    m_selectCategory = m_categories.IDOf(m_categories.Count() - 1);
    // A new category is written at once, unlike a renamed or deleted one.
    saveFile();
    RefreshContacts();
}

void TfrmFrame6::EditCategory()
{
    const int position = m_categories.IndexOfID(SelectedCategoryID());
    if (position < 0)
        return;
    TfrmTavrelCategoryDetails dialog(this);
    dialog.setWindowTitle(EditCategoryCaption(m_categories.Items(position).Name));
    dialog.txtCategory->setText(m_categories.Items(position).Name);
    if (!runCategoryDialog(dialog))
        return;
    // The file follows when the events manager closes.
    const int again = m_categories.IndexOfID(SelectedCategoryID());
    if (again >= 0)
        m_categories.Items(again).Name = dialog.txtCategory->text();
    RefreshContacts();
}

void TfrmFrame6::DeleteCategory()
{
    const int id = SelectedCategoryID();
    if (id < 0 || !DeleteConfirmed(this))
        return;
    // Looked up after the question has been answered, so the position matches the collection at
    // the moment of removal.
    const int position = m_categories.IndexOfID(id);
    if (position < 0)
        return;
    // Its contacts go with it: kept, they would fall into whichever category takes its
    // number when the file is read again.
    m_contacts.DeleteCategoryContacts(id);
    // The deleted category's ID is still remembered, but it matches no row any more, so the
    // refresh selects the first category left.
    m_categories.Remove(position);
    RefreshContacts();
}

void TfrmFrame6::AddContact()
{
    ctvCategory->setFocus();
    const int category = SelectedCategoryID();
    if (category < 0)
        return; // a contact needs a category
    TfrmTavrelContactDetails dialog(m_categories, m_contacts, Options().ContactsFile, this);
    dialog.setNewMode(category);
    if (!runContactDialog(dialog))
        return;
    // Both values come from the dialog, because the user may have picked another category there
    // than the one it opened with. The refresh then goes to that category and selects the new
    // contact.
    m_selectCategory = dialog.categoryId();
    m_selectContact = dialog.savedContactId();
    RefreshContacts();
}

void TfrmFrame6::EditContact()
{
    const int category = SelectedCategoryID();
    const int contact = SelectedContactID();
    if (category < 0 || m_contacts.IndexOfID(contact) < 0)
        return;
    TfrmTavrelContactDetails dialog(m_categories, m_contacts, Options().ContactsFile, this);
    dialog.setEditMode(contact, category);
    const bool saved = runContactDialog(dialog);
    // Done before the result is checked, so the focus returns to the category list after a
    // cancelled dialog too.
    ctvCategory->setFocus();
    if (!saved)
        return;
    // A contact moved to another category is shown there.
    m_selectCategory = dialog.categoryId();
    m_selectContact = contact;
    RefreshContacts();
}

void TfrmFrame6::DeleteContact()
{
    const int contact = SelectedContactID();
    if (contact < 0 || !DeleteConfirmed(this))
        return;
    const int position = m_contacts.IndexOfID(contact);
    if (position < 0)
        return;
    // The file follows when the events manager closes.
    m_contacts.Remove(position);
    // The removed contact's ID matches no row now, so the refresh selects the first contact of the
    // category, if there is one.
    RefreshContacts();
}

// Reorders only the rows on screen; the collection and the file keep their order.
void TfrmFrame6::SortContacts(bool ascending)
{
    m_sortFlag = ascending;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The list's own sort compares texts as they are; the user's locale decides here.
    m_filling = true;
    // Taking an item out of the list hands its ownership to this method, so each one must be added
    // back below or it would leak. Items are moved, not rebuilt, and so keep their IDs and icons.
    QList<QTreeWidgetItem *> items;
    while (ctvContact->topLevelItemCount() > 0)
        items << ctvContact->takeTopLevelItem(0);
    // Both directions use a strict comparison, and names that differ only in case compare as
    // equal. With the stable sort "anna" and "Anna" keep their present order whichever way the
    // list is sorted; a non-strict comparison would break the sort's requirements.
    std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        const int order = collator.compare(a->text(0), b->text(0));
        return ascending ? order < 0 : order > 0;
    });
    ctvContact->addTopLevelItems(items);
    // Taking the rows out dropped the selection. It is restored by ID while the guard is still
    // set, so the details, which show the same contact, are not filled again.
    SelectID(ctvContact, m_selectContact);
    m_filling = false;
}

// Shared by the web and mail buttons. When the launcher reports failure the user gets a notice
// naming the address, since nothing else would show that the click had no effect.
void TfrmFrame6::open(const QUrl &url)
{
    if (!launcher().openUrl(url))
        ShowNotification(QStringLiteral("Error"), QStringLiteral("Unable to open %1").arg(url.toString()), 4);
}

void TfrmFrame6::OpenWebPage()
{
    // fromUserInput accepts an address as people type it and supplies the scheme when it is left
    // out.
    if (!lURL->text().isEmpty())
        open(QUrl::fromUserInput(lURL->text()));
}

void TfrmFrame6::SendMail()
{
    if (!lMail->text().isEmpty())
        open(QUrl(QStringLiteral("mailto:") + lMail->text() + QStringLiteral("?subject=newmail")));
}

// Returning true ends the handling of a key here, so the list does not act on it as well. Other
// keys, and events of other objects, go on to the base class.
bool TfrmFrame6::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ctvContact && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Insert:
            AddContact();
            return true;
        // Key_Return is the main key and Key_Enter the one on the keypad; both edit the selected
        // contact, as a double click does.
        case Qt::Key_Return:
        case Qt::Key_Enter:
            EditContact();
            return true;
        default:
            break;
        }
    }
    return TManagerFrame::eventFilter(watched, event);
}

} // namespace zt
