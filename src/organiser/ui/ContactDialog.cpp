/*
 * Edits one contact in a modal dialog with six pages, working on a copy until it is committed. The
 * page builders create the controls and register the text ones with the record field they belong
 * to; load and store then walk those bindings and treat dates, check boxes and long texts by hand.
 * setNewMode and setEditMode choose the copy that is used, and commit puts what store left there
 * into the collection and writes the file. Age, days left and zodiac sign are derived from the
 * controls and are not saved.
 */
#include "organiser/ui/ContactDialog.h"

#include "controls/ui/PlainTextField.h"
#include "core/ErrorReport.h"
#include "core/Language.h"
#include "core/Log.h"
#include "core/ui/Icons.h"
#include "core/ui/MessageBoxes.h"
#include "core/ui/WindowHelpers.h"
#include "organiser/Categories.h"
#include "organiser/ContactPhoto.h"
#include "platform/Clock.h"
#include "platform/Error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace zt {

namespace {

using Field = QString TMyContactItem::*;

// Both are sides in device-independent pixels; the pictures themselves are made larger for dense
// screens.
constexpr int kPhotoBox = 160;
constexpr int kZodiacSize = 48;

QString contactsText(const char *key)
{
    return Lang("contacts", key);
}

// The label has no parent yet; the layout it is put into gives it one once that layout belongs to
// a widget. The buddy lets a shortcut in the label's text move the focus to the field.
QLabel *fieldLabel(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

// An unusable stored value shows as today, since the date fields need a valid date.
QDate dateOf(TDateTime value)
{
    const QDate date = DateOfValue(value);
    return date.isValid() ? date : clock().now().date();
}

} // namespace

QPixmap ZodiacPicture(int sign, int size)
{
    // Fire, earth, air and water, round the signs in turn.
    static const QColor kElements[] = {QColor(0xc6, 0x28, 0x28), QColor(0x2e, 0x7d, 0x32),
        QColor(0xf9, 0xa8, 0x25), QColor(0x15, 0x65, 0xc0)};
    const qreal ratio = 2; // sharp on a screen of twice the density
    // For a size of 48 the pixmap holds 96 by 96 device pixels, while all drawing below still
    // counts in units of 0 to 48.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // C++ keeps the sign of the left operand in %, so 12 is added before the second remainder.
    // Sign 0 gives the first colour, sign 5 gives 17 % 4 = 1, and -1 gives 11 % 4 = 3 instead of
    // an index below the array.
    const QColor colour = kElements[((sign % 12) + 12) % 4];
    QLinearGradient gradient(0, 0, 0, size);
    gradient.setColorAt(0, colour.lighter(140));
    gradient.setColorAt(1, colour.darker(120));
    painter.setBrush(gradient);
    painter.setPen(QPen(colour.darker(150), 1));
    // Inset by half a unit so that the outline, one unit wide, is not cut off at the edges.
    painter.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    QFont font = painter.font();
    font.setPixelSize(size * 3 / 5);
    // Unicode keeps the twelve zodiac symbols in a row from U+2648, Aries, to U+2653, Pisces. The
    // remainder keeps the code inside that row for any sign.
    const QChar glyph(ushort(0x2648 + ((sign % 12) + 12) % 12));
    painter.setFont(font);
    painter.setPen(Qt::white);
    // A font without the symbol would draw an empty box, so the sign's number counted from 1 is
    // drawn instead.
    const QString text = QFontMetrics(font).inFont(glyph) ? QString(glyph) : QString::number(sign + 1);
    painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, text);
    return pixmap;
}

TfrmTavrelContactDetails::TfrmTavrelContactDetails(
    TMyCategory &categories, TMyContact &contacts, const QString &contactsPath, QWidget *parent)
    : TEditorDialog("frmTavrelContactDetails", QSize(470, 430), parent)
    , ctvCategory(NamedControl<QComboBox>(this, "ctvCategory"))
    , pcPages(NamedControl<QTabWidget>(this, "pcPages"))
    , cmdSave(NamedControl<QPushButton>(this, "cmdSave", Lang("actions", "Save")))
    , cmdClose(NamedControl<QPushButton>(this, "cmdClose", Lang("actions", "Close")))
    , m_categories(categories)
    , m_contacts(contacts)
    , m_path(contactsPath)
    , m_contact(contacts)
{
    setWindowTitle(contactsText("Contact info"));
    setModal(true);
    // A replaceable function, so that LoadPhoto can run without the real file dialog. The filter
    // is built from the formats Qt can read here and comes out like "Photo (*.png *.jpg)".
    choosePicture = [this](const QString &startFolder) {
        QStringList patterns;
        for (const QByteArray &format : QImageReader::supportedImageFormats())
            patterns << QStringLiteral("*.") + QString::fromLatin1(format);
        return QFileDialog::getOpenFileName(this, contactsText("Load Photo"), startFolder,
            contactsText("Photo") + QStringLiteral(" (") + patterns.join(QLatin1Char(' '))
                + QLatin1Char(')'));
    };

    // The pages must be built before the connections and the first load below, which use the
    // controls and labels created here.
    tsGeneral = buildGeneral();
    tsPersonal = buildPersonal();
    tsBusiness = buildBusiness();
    tsContacts = buildContacts();
    tsPhoto = buildPhoto();
    tsNote = buildNote();
    pcPages->addTab(tsGeneral, contactsText("General"));
    pcPages->addTab(tsPersonal, contactsText("Personal"));
    pcPages->addTab(tsBusiness, contactsText("Business"));
    pcPages->addTab(tsContacts, Lang("events", "Contacts"));
    pcPages->addTab(tsPhoto, contactsText("Photo"));
    pcPages->addTab(tsNote, contactsText("Note"));

    auto *top = new QHBoxLayout;
    top->addWidget(fieldLabel(contactsText("Category"), ctvCategory));
    top->addWidget(ctvCategory, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pcPages, 1);
    layout->addLayout(ButtonRow({cmdSave, cmdClose}));

    cmdSave->setDefault(true);
    connect(cmdSave, &QPushButton::clicked, this, &TEditorDialog::applyAndClose);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(Birthday, &QCheckBox::toggled, this, &TfrmTavrelContactDetails::UpdateBirthdayPanel);
    connect(BirthdayDate, &QDateEdit::dateChanged, this, &TfrmTavrelContactDetails::UpdateBirthdayPanel);
    connect(Anniversary, &QDateEdit::dateChanged, this, &TfrmTavrelContactDetails::UpdateBirthdayPanel);
    connect(chkAnniversary, &QCheckBox::toggled, this, [this](bool known) {
        SetControlEnabled(Anniversary, known);
        // The focus moves on only when the user ticked the box. load() ticks it too, and then the
        // focus must stay where it is.
        if (known && chkAnniversary->hasFocus())
            Anniversary->setFocus();
    });
    connect(cmdLoad, &QPushButton::clicked, this, &TfrmTavrelContactDetails::LoadPhoto);
    connect(cmdCopy, &QPushButton::clicked, this, &TfrmTavrelContactDetails::CopyPhoto);
    connect(cmdClear, &QPushButton::clicked, this, &TfrmTavrelContactDetails::ClearPhoto);
    connect(cmdNotesClear, &QPushButton::clicked, Notes, &QPlainTextEdit::clear);
    applyOnEnter(Children);
    applyOnEnter(Notes);

    // The name is what a person fills first.
    LastName->setFocus();
    // Starts as an empty new contact without a category, so the controls agree with a record
    // before the caller chooses a mode.
    setNewMode(-1);
}

TfrmTavrelContactDetails::~TfrmTavrelContactDetails() = default;

// Creates a text field and, when a record field is given, binds the two so that load and store
// copy between them. With a null field the control is left out of both.
QLineEdit *TfrmTavrelContactDetails::line(const char *name, Field field)
{
    auto *edit = NamedControl<QLineEdit>(this, name);
    if (field)
        m_lines.push_back({edit, field});
    return edit;
}

// Creates a combo box that offers common values but accepts any text, and binds it to its record
// field. What is saved is the text, not the position in the offers.
QComboBox *TfrmTavrelContactDetails::box(const char *name, Field field, const QStringList &offered)
{
    auto *combo = NamedControl<QComboBox>(this, name);
    combo->setEditable(true);
    // Enter applies the dialog; it must not add the typed text to the offers.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(offered);
    m_boxes.push_back({combo, field});
    return combo;
}

// Adds the seven address rows to a form. The names and fields run parallel to the labels below,
// Country first and Zip last; array parameters carry no length, so the compiler does not check
// that a caller passes seven of each.
void TfrmTavrelContactDetails::addAddress(
    QFormLayout *form, const char *const names[7], Field const fields[7])
{
    static const char *const labels[7] = {"Country", "State", "City", "Street", "Building", "Flat", "Zip"};
    for (int i = 0; i < 7; ++i) {
        QLineEdit *edit = line(names[i], fields[i]);
        form->addRow(fieldLabel(contactsText(labels[i]), edit), edit);
    }
}

QWidget *TfrmTavrelContactDetails::buildGeneral()
{
    auto *page = NamedControl<QWidget>(this, "tsGeneral");
    LastName = line("LastName", &TMyContactItem::LastName);
    FirstName = line("FirstName", &TMyContactItem::FirstName);
    SecName = line("SecName", &TMyContactItem::SecName);
    NickName = line("NickName", &TMyContactItem::NickName);
    Salutation = box("Salutation", &TMyContactItem::Salutation, {"Mr.", "Mrs.", "Ms.", "D."});
    Suffix = box("Suffix", &TMyContactItem::Suffix, {"Jr.", "Sr.", "I", "II", "III"});
    Birthday = NamedControl<QCheckBox>(this, "Birthday", contactsText("Birthday"));
    BirthdayDate = NamedControl<QDateEdit>(this, "BirthdayDate");
    BirthdayDate->setCalendarPopup(true);
    BirthdayDate->setDisplayFormat(TDateTimeText().dateFormat());
    BirthdayRemindADay
        = NamedControl<QCheckBox>(this, "BirthdayRemindADay", contactsText("Remind Birthday a Day Before"));
    BirthdayRemindAWeek
        = NamedControl<QCheckBox>(this, "BirthdayRemindAWeek", contactsText("Remind Birthday a Week Before"));
    pZdc = NamedControl<QLabel>(this, "pZdc");
    pZdc->setFrameShape(QFrame::StyledPanel);
    pZdc->setMargin(4);
    picZodiac = NamedControl<QLabel>(this, "picZodiac");
    picZodiac->setFixedSize(kZodiacSize, kZodiacSize);
    cAge = NamedControl<QLineEdit>(this, "cAge");
    cDaysLeft = NamedControl<QLineEdit>(this, "cDaysLeft");
    // Wide enough for five digits or for the text shown at zero days left, whichever is longer in
    // the current font and language.
    const int shownDays = std::max(fontMetrics().horizontalAdvance(QStringLiteral("00000")),
        fontMetrics().horizontalAdvance(BirthdayDaysText(0)));
    for (QLineEdit *e : {cAge, cDaysLeft}) {
        // Both are results computed by UpdateBirthdayPanel, so they are made without line() and
        // have no binding to the record.
        e->setReadOnly(true);
        e->setMaximumWidth(shownDays + 16);
    }

    auto *form = new QFormLayout;
    form->addRow(fieldLabel(contactsText("Last Name"), LastName), LastName);
    form->addRow(fieldLabel(contactsText("First Name"), FirstName), FirstName);
    form->addRow(fieldLabel(contactsText("Second Name"), SecName), SecName);
    form->addRow(fieldLabel(contactsText("Nick Name"), NickName), NickName);
    auto *titles = new QHBoxLayout;
    titles->addWidget(Salutation, 1);
    titles->addWidget(fieldLabel(contactsText("Suffix"), Suffix));
    titles->addWidget(Suffix, 1);
    form->addRow(fieldLabel(contactsText("Salutation"), Salutation), titles);

    auto *birthday = new QHBoxLayout;
    birthday->addWidget(Birthday);
    birthday->addWidget(BirthdayDate);
    birthday->addStretch();
    auto *zodiac = new QGridLayout;
    // The picture spans both rows at the left, with the sign's text above the age and the days
    // left. The empty sixth column takes the spare width, which keeps the short fields together.
    zodiac->addWidget(picZodiac, 0, 0, 2, 1);
    zodiac->addWidget(pZdc, 0, 1, 1, 5);
    // Kept as members because UpdateBirthdayPanel hides these labels together with their fields.
    m_ageLabel = fieldLabel(contactsText("Age"), cAge);
    m_daysLabel = fieldLabel(contactsText("Days Between"), cDaysLeft);
    zodiac->addWidget(m_ageLabel, 1, 1);
    zodiac->addWidget(cAge, 1, 2);
    zodiac->addWidget(m_daysLabel, 1, 3);
    zodiac->addWidget(cDaysLeft, 1, 4);
    zodiac->setColumnStretch(5, 1);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addLayout(birthday);
    layout->addWidget(BirthdayRemindADay);
    layout->addWidget(BirthdayRemindAWeek);
    layout->addLayout(zodiac);
    layout->addStretch();
    return page;
}

QWidget *TfrmTavrelContactDetails::buildPersonal()
{
    auto *page = NamedControl<QWidget>(this, "tsPersonal");
    Gender = box("Gender", &TMyContactItem::Gender, {"Unknown", "Male", "Female"});
    HusbandWife = line("HusbandWife", &TMyContactItem::HusbandWife);
    Anniversary = NamedControl<QDateEdit>(this, "Anniversary");
    Anniversary->setCalendarPopup(true);
    Anniversary->setDisplayFormat(TDateTimeText().dateFormat());
    Anniversary->setAccessibleName(contactsText("Anniversary"));
    // Serves as the row's label and decides whether the date counts: store() saves kNoAnniversary
    // when it is not ticked.
    chkAnniversary = NamedControl<QCheckBox>(this, "chkAnniversary", contactsText("Anniversary"));
    chkAnniversary->setAccessibleName(contactsText("Anniversary"));
    Children = NamedControl<TPlainTextField>(this, "Children");
    // Room for three lines of text in the current font.
    Children->setFixedHeight(fontMetrics().lineSpacing() * 3 + 12);
    auto *form = new QFormLayout(page);
    form->addRow(fieldLabel(contactsText("Gender"), Gender), Gender);
    form->addRow(fieldLabel(contactsText("Husband or Wife"), HusbandWife), HusbandWife);
    form->addRow(chkAnniversary, Anniversary);
    form->addRow(fieldLabel(contactsText("Children"), Children), Children);
    static const char *const names[7] = {"Country", "State", "City", "Street", "Building", "Flat", "Zip"};
    static Field const fields[7] = {&TMyContactItem::Country, &TMyContactItem::State, &TMyContactItem::City,
        &TMyContactItem::Street, &TMyContactItem::Building, &TMyContactItem::Flat, &TMyContactItem::Zip};
    addAddress(form, names, fields);
    return page;
}

QWidget *TfrmTavrelContactDetails::buildBusiness()
{
    auto *page = NamedControl<QWidget>(this, "tsBusiness");
    auto *form = new QFormLayout(page);
    // The first string names the control and the second is the language key of its caption, hence
    // "JobTitle" beside "Job Title". A new plain text field needs just a row here, because line()
    // takes care of loading and saving it.
    const struct {
        const char *name, *label;
        Field field;
    } rows[] = {
        {"Company", "Company", &TMyContactItem::Company},
        {"Profession", "Profession", &TMyContactItem::Profession},
        {"JobTitle", "Job Title", &TMyContactItem::JobTitle},
        {"Office", "Office", &TMyContactItem::Office},
        {"Chief", "Chief", &TMyContactItem::Chief},
        {"Assistent", "Assistent", &TMyContactItem::Assistent},
    };
    for (const auto &r : rows) {
        QLineEdit *edit = line(r.name, r.field);
        form->addRow(fieldLabel(contactsText(r.label), edit), edit);
    }
    // The control names carry a B, which keeps them apart from the personal address on the other
    // page while both share the same captions.
    static const char *const names[7]
        = {"BCountry", "BState", "BCity", "BStreet", "BBuilding", "BFlat", "BZip"};
    static Field const fields[7] = {&TMyContactItem::BCountry, &TMyContactItem::BState,
        &TMyContactItem::BCity, &TMyContactItem::BStreet, &TMyContactItem::BBuilding, &TMyContactItem::BFlat,
        &TMyContactItem::BZip};
    addAddress(form, names, fields);
    return page;
}

QWidget *TfrmTavrelContactDetails::buildContacts()
{
    auto *page = NamedControl<QWidget>(this, "tsContacts");
    auto *form = new QFormLayout(page);
    const struct {
        const char *name, *label;
        Field field;
    } rows[] = {
        {"WebPage", "Web Page", &TMyContactItem::WebPage},
        {"Email", "E-mail", &TMyContactItem::Email},
        {"ICQ", "ICQ", &TMyContactItem::ICQ},
        {"WorkTel", "Work Phone", &TMyContactItem::WorkTel},
        {"HomeTel", "Home Phone", &TMyContactItem::HomeTel},
        {"Mobile", "Mobile", &TMyContactItem::Mobile},
        {"Fax", "Fax", &TMyContactItem::Fax},
        {"Pager", "Pager", &TMyContactItem::Pager},
    };
    for (const auto &r : rows) {
        QLineEdit *edit = line(r.name, r.field);
        form->addRow(fieldLabel(contactsText(r.label), edit), edit);
    }
    return page;
}

QWidget *TfrmTavrelContactDetails::buildPhoto()
{
    auto *page = NamedControl<QWidget>(this, "tsPhoto");
    // The path is an ordinary bound field, so it is saved as typed whether or not a picture can be
    // read from it.
    Photo = line("Photo", &TMyContactItem::Photo);
    cmdLoad = NamedControl<QPushButton>(this, "cmdLoad", contactsText("Load Photo"));
    cmdCopy = NamedControl<QPushButton>(this, "cmdCopy", contactsText("Copy Photo To Folder"));
    // The design gives these two no caption; they empty their field.
    cmdClear = NamedControl<QPushButton>(this, "cmdClear", Lang("actions", "Delete"));
    cmdClear->setIcon(ThemeIcon("edit-clear", QStyle::SP_DialogResetButton));
    // Push buttons in a QDialog are auto-default, so one of these with the focus would otherwise
    // take Enter away from Save.
    for (QPushButton *b : {cmdLoad, cmdCopy, cmdClear})
        b->setAutoDefault(false);
    ContactBitmap = NamedControl<QLabel>(this, "ContactBitmap");
    // Fixed, so that the page does not shift with the shape of the picture or when there is none.
    ContactBitmap->setFixedSize(kPhotoBox, kPhotoBox);
    ContactBitmap->setAlignment(Qt::AlignCenter);
    ContactBitmap->setFrameShape(QFrame::StyledPanel);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {cmdLoad, cmdCopy, cmdClear})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *row = new QHBoxLayout;
    row->addWidget(ContactBitmap);
    row->addLayout(buttons, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(Photo);
    layout->addLayout(row);
    layout->addStretch();
    return page;
}

QWidget *TfrmTavrelContactDetails::buildNote()
{
    auto *page = NamedControl<QWidget>(this, "tsNote");
    Notes = NamedControl<TPlainTextField>(this, "Notes");
    cmdNotesClear = NamedControl<QPushButton>(this, "cmdNotesClear", Lang("actions", "Delete"));
    cmdNotesClear->setIcon(ThemeIcon("edit-clear", QStyle::SP_DialogResetButton));
    cmdNotesClear->setAutoDefault(false);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(Notes, 1);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cmdNotesClear);
    layout->addLayout(row);
    return page;
}

void TfrmTavrelContactDetails::fillCategories()
{
    // Filled anew at each load, so that the list matches the categories as they are now. Each
    // entry carries the category's ID as its data, as positions can change.
    ctvCategory->clear();
    for (int p = 0; p < m_categories.Count(); ++p)
        ctvCategory->addItem(m_categories.Items(p).Name, m_categories.IDOf(p));
    // findData gives -1 for an ID that is not in the list, which leaves the box without a choice.
    // store() then finds no valid data and keeps m_category.
    ctvCategory->setCurrentIndex(ctvCategory->findData(m_category));
}

void TfrmTavrelContactDetails::setNewMode(int categoryId)
{
    m_new = true;
    m_category = categoryId;
    // A fresh record, so nothing typed for an earlier new contact carries over.
    m_newContact = TMyContactItem();
    const TDateTime now = DateTimeFromQ(clock().now());
    m_newContact.BirthdayDate = now;
    // The marker for no anniversary; load() sees it and leaves the box unticked and the date field
    // disabled.
    m_newContact.Anniversary = kNoAnniversary;
    load();
}

void TfrmTavrelContactDetails::setEditMode(int contactId, int categoryId)
{
    // Throws before the mode and the category are changed, so after a failure these two are as
    // they were.
    if (!m_contact.load(contactId))
        throw Error(QStringLiteral("No contact with ID %1").arg(contactId));
    m_new = false;
    m_category = categoryId;
    load();
}

// Copies the record into the controls. Ticking boxes and setting dates here fires the connected
// signals, so the birthday panel may be refreshed several times on the way.
void TfrmTavrelContactDetails::load()
{
    const TMyContactItem &c = m_new ? m_newContact : m_contact.value();
    fillCategories();
    for (const TextBinding &b : m_lines)
        b.edit->setText(c.*b.field);
    // Sets the text instead of picking an entry, because the stored value need not be among the
    // offers.
    for (const BoxBinding &b : m_boxes)
        b.box->setEditText(c.*b.field);
    Children->setText(c.Children);
    Notes->setText(c.Notes);
    Birthday->setChecked(c.Birthday);
    BirthdayRemindADay->setChecked(c.BirthdayRemindADay);
    BirthdayRemindAWeek->setChecked(c.BirthdayRemindAWeek);
    BirthdayDate->setDate(dateOf(c.BirthdayDate));
    const bool hasAnniversary = HasAnniversary(c.Anniversary);
    chkAnniversary->setChecked(hasAnniversary);
    // Without an anniversary the disabled field shows today, which store() ignores as long as the
    // box stays unticked.
    Anniversary->setDate(hasAnniversary ? dateOf(c.Anniversary) : clock().now().date());
    // Set directly, because toggled is not emitted when the box already had this state.
    SetControlEnabled(Anniversary, hasAnniversary);
    showPhoto(c.Photo);
    // Needed for the same reason: a contact whose birthday values equal those already shown
    // triggers no signal.
    UpdateBirthdayPanel();
}

// Copies the controls into the working record. The collection itself is left to commit().
void TfrmTavrelContactDetails::store()
{
    TMyContactItem &c = m_new ? m_newContact : m_contact.value();
    for (const TextBinding &b : m_lines)
        c.*b.field = b.edit->text();
    for (const BoxBinding &b : m_boxes)
        c.*b.field = b.box->currentText();
    c.Children = Children->text();
    c.Notes = Notes->text();
    c.Birthday = Birthday->isChecked();
    c.BirthdayRemindADay = BirthdayRemindADay->isChecked();
    c.BirthdayRemindAWeek = BirthdayRemindAWeek->isChecked();
    c.BirthdayDate = EncodeDateTime(BirthdayDate->date());
    // The anniversary is kept with a time of day; the field changes only its date.
    const QDateTime anniversary = DateTimeToQ(c.Anniversary);
    // With 18:30 as the kept time, choosing another day keeps 18:30 on that day. A previous value
    // that does not convert to a valid time starts at midnight. Clearing the tick discards both
    // date and time.
    c.Anniversary = chkAnniversary->isChecked()
        ? EncodeDateTime(Anniversary->date(), anniversary.isValid() ? anniversary.time() : QTime(0, 0))
        : kNoAnniversary;
    // Invalid when no category is chosen; the ID given by setNewMode or setEditMode then stays in
    // force.
    const QVariant chosen = ctvCategory->currentData();
    if (chosen.isValid())
        m_category = chosen.toInt();
    c.ParentID = m_category;
}

bool TfrmTavrelContactDetails::commit()
{
    if (m_new) {
        TMyContactItem &added = m_contacts.Add();
        const int rootId = m_contacts.NextRootID();
        // Overwrites the whole added record, so the root ID and the Deleted flag have to be set
        // after it. In the other order the values of the working copy would replace them.
        added = m_newContact;
        added.RootID = rootId;
        added.Deleted = false;
        // Add() puts the record at the end, so the last position gives the ID of the new contact.
        m_savedId = m_contacts.IDOf(m_contacts.Count() - 1);
    } else {
        m_contact.store(); // a contact deleted meanwhile stays deleted
        m_savedId = m_contact.id();
    }
    try {
        SaveContactsFile(m_path, m_contacts, m_categories);
    } catch (const Error &e) {
        // A failed write is reported but the change stays in the collection in memory, and the
        // method still returns true.
        ReportError(e.message());
    }
    return true;
}

// Recomputes the sign, the age and the days left from the two birthday controls, not from the
// record, so the panel follows edits that are not yet saved.
void TfrmTavrelContactDetails::UpdateBirthdayPanel()
{
    const QDate born = BirthdayDate->date();
    const TZodiacSign &sign = ZodiacSign(born);
    pZdc->setText(ZodiacText(sign));
    picZodiac->setPixmap(ZodiacPicture(sign.picture, kZodiacSize));

    const bool known = Birthday->isChecked();
    // The labels are listed too; otherwise they would stay behind without their fields.
    for (QWidget *w :
        std::initializer_list<QWidget *> {pZdc, picZodiac, cAge, cDaysLeft, m_ageLabel, m_daysLabel})
        w->setVisible(known);
    // The date and the reminders stay visible but disabled, unlike the derived values above, so
    // the user can see what the check box switches on.
    SetControlEnabled(BirthdayDate, known);
    BirthdayRemindADay->setEnabled(known);
    BirthdayRemindAWeek->setEnabled(known);
    if (known) {
        // Taken once, so that the age and the days left refer to the same day even around
        // midnight.
        const QDateTime now = clock().now();
        cAge->setText(QString::number(ContactAge(EncodeDateTime(born), now)));
        cDaysLeft->setText(BirthdayDaysText(DaysToNextBirthday(born, now.date())));
    } else {
        cAge->clear();
        cDaysLeft->clear();
    }
}

void TfrmTavrelContactDetails::showPhoto(const QString &path)
{
    const QImage image = ReadContactPhoto(path);
    // Also clears the previous picture, so a contact without a readable photo does not show that
    // of the one before.
    if (image.isNull()) {
        ContactBitmap->clear();
        return;
    }
    // Scaled in device pixels: at a ratio of 2 the limit is 320 by 320, and setting the ratio on
    // the pixmap brings it back to 160 on the screen. A picture of 800 by 400 at ratio 1 becomes
    // 160 by 80. Smaller pictures are enlarged to the box.
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap = QPixmap::fromImage(
        image.scaled(QSize(kPhotoBox, kPhotoBox) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    ContactBitmap->setPixmap(pixmap);
}

void TfrmTavrelContactDetails::LoadPhoto()
{
    const QFileInfo current(Photo->text().trimmed());
    // Starts in the folder of the present photo if that file exists, otherwise in the folder of
    // the contacts file.
    const QString start = !Photo->text().trimmed().isEmpty() && current.isFile()
        ? current.absolutePath()
        : QFileInfo(m_path).absolutePath();
    const QString chosen = choosePicture ? choosePicture(start) : QString();
    // Covers a cancelled dialog, which gives an empty path, and a name that is not an existing
    // file. The field and the preview then keep what they had.
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
        return;
    // Made absolute so that the saved path does not depend on the working directory. The record
    // itself gets it in store().
    Photo->setText(QFileInfo(chosen).absoluteFilePath());
    showPhoto(Photo->text());
}

void TfrmTavrelContactDetails::CopyPhoto()
{
    const QString path = Photo->text().trimmed();
    // Nothing to copy, so the user is not asked.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    if (TMessageBox::question(this, QStringLiteral("Confirm"), QStringLiteral("Copy ") + path)
        != QMessageBox::Ok)
        return;
    QString error;
    // The copy goes to the folder of the contacts file, which keeps the picture beside the data
    // that names it.
    const QString copy = CopyPhotoToFolder(path, QFileInfo(m_path).absolutePath(), &error);
    // A failed copy keeps the photo where it is, and the contact pointing at it.
    if (copy.isEmpty()) {
        ShowNotification(QStringLiteral("Error"), path + QStringLiteral(": ") + error, 4);
        return;
    }
    // From here on the field names the copy, and saving the dialog makes the contact use it.
    Photo->setText(copy);
    showPhoto(copy);
}

void TfrmTavrelContactDetails::ClearPhoto()
{
    // Empties the field and the preview; the picture file on disk is not touched.
    Photo->clear();
    ContactBitmap->clear();
}

} // namespace zt
