/*
 * Drives the contact editor dialog as a user would: fills in its controls, presses buttons or
 * keys, then compares the in-memory contact list and the contacts file with what was entered. The
 * fixture supplies two categories, an empty contact list and a clock that stands still until a
 * test moves it, so ages and day counts come out the same on every run. A dialog is first put into
 * new or edit mode where a contact is involved, and a save is checked by loading the file into a
 * second list. The last test needs no dialog and calls the photo copying function on plain files.
 */
#include "organiser/ui/ContactDialog.h"
#include "controls/ui/PlainTextField.h"
#include "core/ui/MessageBoxes.h"
#include "organiser/Birthdays.h"
#include "organiser/Categories.h"
#include "organiser/ContactPhoto.h"
#include "organiser/Contacts.h"
#include "support/FakeReminderDisplay.h"
#include "support/Fakes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace zt;

namespace {

// Each test gets a fresh fixture, so contacts added in one test are not there in the next. The
// dialogs receive the category and contact lists of the fixture, or a list local to the test, and
// the tests look into those same lists after a save.
class ContactEditor : public ::testing::Test {
protected:
    ContactEditor()
    {
        // The order matters: the tests pass 0 and 1 to the dialog and expect "Friends" and "Work"
        // to be selected.
        categories.AddCategory(QStringLiteral("Friends")); // ID 0
        categories.AddCategory(QStringLiteral("Work")); // ID 1
    }
    // The prepared answer is static and outlives the test, so it is reset here; otherwise an
    // answer left over from one test could reply to a question asked in another.
    ~ContactEditor() override { TMessageBox::setNextAnswer(QMessageBox::NoButton); }

    QString path() const { return Options().ContactsFile; }
    template<class W> W *control(TfrmTavrelContactDetails &d, const char *name)
    {
        // Looks the control up by its Qt object name, so that a whole table of fields can be
        // filled in a loop. The object name must therefore stay equal to the name used in that
        // table.
        W *w = d.findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // A picture file in the data folder's neighbour, where the user keeps photos.
    QString picture(const char *name, Qt::GlobalColor colour, QSize size = QSize(40, 20))
    {
        // QImage::save does not create folders, so the folder has to exist first. PNG keeps the
        // colours without loss, which lets a test tell two pictures apart by a single pixel.
        QDir().mkpath(pictures.path());
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString file = pictures.file(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(file, "PNG"));
        return file;
    }

    test::TestData data;
    test::ErrorCapture errors;
    test::TempDir pictures;
    // The starting moment is part of the expected values: a new contact shows 9 May 2025 as its
    // birthday date, and a birthday on 10 May is one day away.
    test::FakeClock clock {QDateTime(QDate(2025, 5, 9), QTime(12, 0))};
    TMyCategory categories;
    TMyContact contacts;
};

} // namespace

TEST_F(ContactEditor, ZodiacSignAtTheBordersOfTheTable)
{
    TfrmTavrelContactDetails d(categories, contacts, path());
    d.Birthday->setChecked(true);
    struct Case {
        QDate day;
        const char *text;
    };
    // 20 April lies in the printed range of both Aries and Taurus, and the earlier sign wins. 1
    // January checks the range that runs across the end of the year.
    const Case cases[] = {
        {{1990, 4, 20}, "Aries (20 Mar - 20 Apr) "},
        {{1990, 4, 21}, "Taurus (20 Apr - 20 May) "},
        {{1990, 1, 1}, "Capricornus (21 Dec - 20 Jan) "},
    };
    for (const Case &k : cases) {
        // Changing the date must refresh the sign and its picture by itself; the test makes no
        // update call.
        d.BirthdayDate->setDate(k.day);
        EXPECT_EQ(d.pZdc->text(), QString::fromLatin1(k.text));
        EXPECT_FALSE(d.picZodiac->pixmap().isNull());
    }
}

TEST_F(ContactEditor, AgeAndDaysToTheNextBirthday)
{
    TfrmTavrelContactDetails d(categories, contacts, path());
    d.show();
    d.Birthday->setChecked(true);
    // On 9 May 2025 the 35th birthday is still a day off, so the age is 2025 - 1990 - 1 = 34. From
    // noon to the midnight that starts 10 May is 12 hours, which would round down to 0 days if
    // hours were counted.
    d.BirthdayDate->setDate(QDate(1990, 5, 10));
    EXPECT_EQ(d.cAge->text(), QStringLiteral("34"));
    EXPECT_EQ(d.cDaysLeft->text(), QStringLiteral("1")) << "calendar days, not the hours left";
    clock.set(QDateTime(QDate(2025, 5, 10), QTime(12, 0)));
    // Moving the clock sends nothing to the dialog, so the panel has to be recalculated
    // explicitly. Where a test sets the date after moving the clock, that change does the refresh.
    d.UpdateBirthdayPanel();
    EXPECT_EQ(d.cAge->text(), QStringLiteral("35"));
    EXPECT_EQ(d.cDaysLeft->text(), QStringLiteral("today"));
    // Completed years by the calendar, the day before the birthday.
    clock.set(QDateTime(QDate(2024, 6, 14), QTime(12, 0)));
    d.BirthdayDate->setDate(QDate(1990, 6, 15));
    EXPECT_EQ(d.cAge->text(), QStringLiteral("33"));
    d.BirthdayDate->setDate(QDate(1992, 2, 29));
    // The clock moves after the date was set, so the update call is needed again. In 2023 a
    // birthday of 29 February falls on 1 March: on 28 February one day is left and 2023 - 1992 - 1
    // = 30 years are complete.
    clock.set(QDateTime(QDate(2023, 2, 28), QTime(12, 0)));
    d.UpdateBirthdayPanel();
    EXPECT_EQ(d.cAge->text(), QStringLiteral("30"));
    EXPECT_EQ(d.cDaysLeft->text(), QStringLiteral("1"));
}

// The contact editor and the Birthdays list count the days to a birthday the same way, at
// any time of the day.
TEST_F(ContactEditor, EditorAndBirthdaysListGiveTheSameDays)
{
    struct Case {
        QDate born;
        QDateTime now;
        const char *days;
    };
    const Case cases[] = {
        {{1990, 12, 20}, {{2024, 12, 18}, {18, 0}}, "2"},
        {{1990, 12, 20}, {{2024, 12, 20}, {23, 59}}, "today"},
        {{1990, 1, 1}, {{2024, 12, 31}, {12, 0}}, "1"},
        {{1992, 2, 29}, {{2023, 2, 28}, {9, 0}}, "1"},
        {{1992, 2, 29}, {{2024, 2, 29}, {9, 0}}, "today"},
    };
    for (const Case &k : cases) {
        clock.set(k.now);
        // A new list for each case keeps the file at one contact, which the check for exactly one
        // row below relies on.
        TMyContact one;
        TMyContactItem &c = one.Add();
        c.LastName = QStringLiteral("Doe");
        c.Birthday = true;
        c.BirthdayDate = EncodeDateTime(k.born);
        // The two sides get the contact by different ways: the dialog is handed the list, while
        // ShowBirthdays is given no contacts, so the file must be written before it is called.
        one.SaveToFile(path());
        TfrmTavrelContactDetails d(categories, one, path());
        d.setEditMode(one.IDOf(0), 0);

        test::FakeReminderDisplay display;
        ShowBirthdays(display, [](const QString &, const QString &) {});
        // These checks are fatal because the lines below index into the list and its rows.
        ASSERT_EQ(display.lists.size(), 1u);
        ASSERT_EQ(display.lists[0].rows.size(), 1u);
        const std::string at = k.now.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(d.cDaysLeft->text(), QString::fromLatin1(k.days)) << at;
        EXPECT_EQ(display.lists[0].rows[0].value, QString::fromLatin1(k.days)) << at;
    }
}

TEST_F(ContactEditor, UntickingBirthdayHidesThePanelAndKeepsTheDate)
{
    TMyContactItem &c = contacts.Add();
    c.LastName = QStringLiteral("Doe");
    c.Birthday = true;
    c.BirthdayDate = EncodeDateTime(QDate(1980, 7, 21));
    c.BirthdayRemindADay = true;
    TfrmTavrelContactDetails d(categories, contacts, path());
    d.setEditMode(contacts.IDOf(0), 0);
    // A child widget counts as visible only when its window is shown. Without this call the checks
    // for hidden widgets further down would pass whatever the tick box did.
    d.show();
    EXPECT_EQ(d.BirthdayDate->date(), QDate(1980, 7, 21));
    EXPECT_TRUE(d.pZdc->isVisible());
    EXPECT_TRUE(d.pZdc->text().startsWith(QStringLiteral("Cancer")));
    EXPECT_TRUE(d.cAge->isVisible());

    // The click clears the box, which was ticked from the contact's Birthday flag. The sign, age
    // and days disappear, while the date and the two reminder boxes are checked for being
    // disabled.
    d.Birthday->click();
    for (QWidget *w : std::initializer_list<QWidget *> {d.pZdc, d.picZodiac, d.cAge, d.cDaysLeft})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    for (QWidget *w :
        std::initializer_list<QWidget *> {d.BirthdayDate, d.BirthdayRemindADay, d.BirthdayRemindAWeek})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    d.cmdSave->click();

    // The flag and the date are stored separately: saving clears the flag but leaves 21 July 1980
    // in the list and in the file, so ticking the box again later would not lose the date.
    EXPECT_FALSE(contacts.Items(0).Birthday);
    EXPECT_EQ(DateOfValue(contacts.Items(0).BirthdayDate), QDate(1980, 7, 21));
    TMyContact saved;
    saved.LoadFromFile(path());
    ASSERT_EQ(saved.Count(), 1);
    EXPECT_EQ(DateOfValue(saved.Items(0).BirthdayDate), QDate(1980, 7, 21));
    EXPECT_FALSE(saved.Items(0).Birthday);
}

TEST_F(ContactEditor, NewContactTakesEveryFieldAndItsCategory)
{
    // An existing contact makes two things visible: the new one is appended behind it as item 1,
    // and its RootID is expected to be 9, not simply 8.
    contacts.Add().RootID = 7;
    TfrmTavrelContactDetails d(categories, contacts, path());
    d.setNewMode(0);
    EXPECT_EQ(d.ctvCategory->currentText(), QStringLiteral("Friends"));
    EXPECT_TRUE(d.LastName->text().isEmpty());
    EXPECT_FALSE(d.Birthday->isChecked());
    EXPECT_EQ(d.BirthdayDate->date(), QDate(2025, 5, 9));
    EXPECT_FALSE(d.chkAnniversary->isChecked());
    EXPECT_FALSE(d.Anniversary->isEnabled());

    // Every one-line field by its name holds its own name; it must reach the field of that key.
    const char *lines[] = {"LastName", "FirstName", "SecName", "NickName", "HusbandWife", "Country", "State",
        "City", "Street", "Building", "Flat", "Zip", "Company", "Profession", "JobTitle", "Office", "Chief",
        "Assistent", "BCountry", "BState", "BCity", "BStreet", "BBuilding", "BFlat", "BZip", "WebPage",
        "Email", "ICQ", "WorkTel", "HomeTel", "Mobile", "Fax", "Pager"};
    // Each field receives a different text, so two fields swapped on the way to the file would be
    // noticed, which one common text would hide.
    for (const char *name : lines)
        control<QLineEdit>(d, name)->setText(QString::fromLatin1(name) + QStringLiteral("!"));
    d.Salutation->setEditText(QStringLiteral("Dr."));
    d.Suffix->setCurrentText(QStringLiteral("Jr."));
    d.Gender->setCurrentText(QStringLiteral("Female"));
    d.Children->setPlainText(QStringLiteral("Ann\nBob"));
    d.Notes->setPlainText(QStringLiteral("likes tea"));
    d.Birthday->setChecked(true);
    d.BirthdayDate->setDate(QDate(1970, 2, 28));
    d.BirthdayRemindADay->setChecked(true);
    d.BirthdayRemindAWeek->setChecked(true);
    d.chkAnniversary->setChecked(true);
    d.Anniversary->setDate(QDate(1999, 9, 9));
    // The dialog was opened for category 0; the choice made here must win, so ParentID and
    // categoryId() are both expected to be 1.
    d.ctvCategory->setCurrentText(QStringLiteral("Work"));
    d.show();
    // The key is sent to the notes, where Return would normally insert a line break. The saved
    // text is expected to be "likes tea" with nothing added.
    d.Notes->setFocus();
    QTest::keyClick(d.Notes, Qt::Key_Return); // Enter applies, also in a multi-line field

    EXPECT_EQ(d.result(), QDialog::Accepted);
    TMyContact saved;
    saved.LoadFromFile(path());
    ASSERT_EQ(saved.Count(), 2);
    const TMyContactItem &c = saved.Items(1);
    EXPECT_EQ(c.RootID, 9);
    EXPECT_EQ(c.ParentID, 1);
    EXPECT_EQ(d.categoryId(), 1);
    EXPECT_EQ(d.savedContactId(), contacts.IDOf(1));
    const std::pair<const char *, QString> fields[] = {{"LastName", c.LastName}, {"FirstName", c.FirstName},
        {"SecName", c.SecName}, {"NickName", c.NickName}, {"HusbandWife", c.HusbandWife},
        {"Country", c.Country}, {"State", c.State}, {"City", c.City}, {"Street", c.Street},
        {"Building", c.Building}, {"Flat", c.Flat}, {"Zip", c.Zip}, {"Company", c.Company},
        {"Profession", c.Profession}, {"JobTitle", c.JobTitle}, {"Office", c.Office}, {"Chief", c.Chief},
        {"Assistent", c.Assistent}, {"BCountry", c.BCountry}, {"BState", c.BState}, {"BCity", c.BCity},
        {"BStreet", c.BStreet}, {"BBuilding", c.BBuilding}, {"BFlat", c.BFlat}, {"BZip", c.BZip},
        {"WebPage", c.WebPage}, {"Email", c.Email}, {"ICQ", c.ICQ}, {"WorkTel", c.WorkTel},
        {"HomeTel", c.HomeTel}, {"Mobile", c.Mobile}, {"Fax", c.Fax}, {"Pager", c.Pager}};
    // Guards the two tables against drifting apart: a field added to one and forgotten in the
    // other changes its size.
    EXPECT_EQ(std::size(fields), std::size(lines));
    for (const auto &[name, value] : fields)
        EXPECT_EQ(value, QString::fromLatin1(name) + QStringLiteral("!")) << name;
    EXPECT_EQ(c.Salutation, QStringLiteral("Dr."));
    EXPECT_EQ(c.Suffix, QStringLiteral("Jr."));
    EXPECT_EQ(c.Gender, QStringLiteral("Female"));
    EXPECT_EQ(c.Children, QStringLiteral("Ann\nBob"));
    EXPECT_EQ(c.Notes, QStringLiteral("likes tea"));
    EXPECT_TRUE(c.Birthday && c.BirthdayRemindADay && c.BirthdayRemindAWeek);
    EXPECT_EQ(DateOfValue(c.BirthdayDate), QDate(1970, 2, 28));
    EXPECT_EQ(DateOfValue(c.Anniversary), QDate(1999, 9, 9));
}

// An anniversary nobody gave is saved as none, not as the day the contact was made; the file
// keeps its form, a date.
TEST_F(ContactEditor, AnAnniversaryNeverSetStaysUnset)
{
    TfrmTavrelContactDetails d(categories, contacts, path());
    d.setNewMode(0);
    d.LastName->setText(QStringLiteral("Doe"));
    d.cmdSave->click();
    ASSERT_EQ(d.result(), QDialog::Accepted);
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // 30 December 1899 is the date written when there is no anniversary, and HasAnniversary must
    // be false for it after loading. The month-first form comes from the English locale of the
    // tests.
    EXPECT_TRUE(written.contains("Anniversary=12/30/1899\r\n")) << written.constData();
    TMyContact saved;
    saved.LoadFromFile(path());
    ASSERT_EQ(saved.Count(), 1);
    EXPECT_FALSE(HasAnniversary(saved.Items(0).Anniversary));

    // A new dialog on the same list for each step shows that the tick box is set from the stored
    // value: none at first, then 5 June 2010, then none again after unticking.
    TfrmTavrelContactDetails edit(categories, saved, path());
    edit.setEditMode(saved.IDOf(0), 0);
    EXPECT_FALSE(edit.chkAnniversary->isChecked());
    edit.chkAnniversary->setChecked(true);
    EXPECT_TRUE(edit.Anniversary->isEnabled());
    edit.Anniversary->setDate(QDate(2010, 6, 5));
    edit.cmdSave->click();
    EXPECT_EQ(DateOfValue(saved.Items(0).Anniversary), QDate(2010, 6, 5));

    TfrmTavrelContactDetails again(categories, saved, path());
    again.setEditMode(saved.IDOf(0), 0);
    EXPECT_TRUE(again.chkAnniversary->isChecked());
    again.chkAnniversary->setChecked(false);
    again.cmdSave->click();
    EXPECT_FALSE(HasAnniversary(saved.Items(0).Anniversary));
}

TEST_F(ContactEditor, EditShowsTheContactAndEscapeChangesNothing)
{
    TMyContactItem &c = contacts.Add();
    c.LastName = QStringLiteral("Doe");
    c.Salutation = QStringLiteral("Mr.");
    c.ParentID = 1;
    // The time of day matters here: the second dialog saves this contact without touching the
    // anniversary, and 17:45 must still be there afterwards.
    c.Anniversary = EncodeDateTime(QDate(2001, 9, 8), QTime(17, 45));
    {
        TfrmTavrelContactDetails d(categories, contacts, path());
        d.setEditMode(contacts.IDOf(0), 1);
        EXPECT_EQ(d.LastName->text(), QStringLiteral("Doe"));
        EXPECT_EQ(d.Salutation->currentText(), QStringLiteral("Mr."));
        EXPECT_EQ(d.ctvCategory->currentText(), QStringLiteral("Work"));
        d.show();
        d.LastName->setText(QStringLiteral("changed"));
        QTest::keyClick(d.LastName, Qt::Key_Escape);
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(contacts.Items(0).LastName, QStringLiteral("Doe"));
        // Nothing has been saved before in this test, so the file's absence proves that Escape
        // wrote nothing.
        EXPECT_FALSE(QFile::exists(path()));
    }
    TfrmTavrelContactDetails d(categories, contacts, path());
    d.setEditMode(contacts.IDOf(0), 1);
    d.show();
    d.LastName->setText(QStringLiteral("Roe"));
    // Enter applies from the editable boxes too, without adding the text to their offers.
    d.Salutation->setFocus();
    d.Salutation->setEditText(QStringLiteral("Prof."));
    // An editable QComboBox by default adds the typed text to its items when Return is pressed.
    // Here the text must reach the contact while the item list stays as it was.
    QTest::keyClick(d.Salutation, Qt::Key_Return);
    EXPECT_EQ(d.Salutation->findText(QStringLiteral("Prof.")), -1);
    EXPECT_EQ(contacts.Items(0).Salutation, QStringLiteral("Prof."));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(contacts.Count(), 1);
    EXPECT_EQ(contacts.Items(0).LastName, QStringLiteral("Roe"));
    // The anniversary keeps its time of day.
    EXPECT_EQ(DateTimeToQ(contacts.Items(0).Anniversary), QDateTime(QDate(2001, 9, 8), QTime(17, 45)));
}

TEST_F(ContactEditor, PhotoLoadedCopiedAndCleared)
{
    const QString red = picture("face.png", Qt::red);
    TfrmTavrelContactDetails d(categories, contacts, path());
    QString askedFrom;
    QString answer = red;
    // Stands in for the file chooser. It captures both variables by reference, so changing
    // `answer` later changes the reply and `askedFrom` shows the folder of the latest request.
    d.choosePicture = [&](const QString &start) {
        askedFrom = start;
        return answer;
    };
    d.LoadPhoto();
    EXPECT_EQ(askedFrom, QFileInfo(path()).absolutePath());
    EXPECT_EQ(d.Photo->text(), red);
    EXPECT_FALSE(d.ContactBitmap->pixmap().isNull());

    // A file of the same name in the data folder holds another picture: the copy takes another
    // name, and the other picture is left alone.
    const QString taken = QFileInfo(path()).absolutePath() + QStringLiteral("/face.png");
    QFile::copy(picture("other.png", Qt::blue), taken);
    // The answer has to be prepared before CopyPhoto, which asks for confirmation.
    TMessageBox::setNextAnswer(QMessageBox::Ok);
    d.CopyPhoto();
    EXPECT_EQ(TMessageBox::lastAnsweredText(), QStringLiteral("Copy ") + red);
    const QString copy = QFileInfo(path()).absolutePath() + QStringLiteral("/face (2).png");
    EXPECT_EQ(d.Photo->text(), copy);
    // The pixels tell which file holds which picture: red must be in the new copy, and blue must
    // still be under the name that was taken.
    EXPECT_EQ(ReadContactPhoto(copy).pixel(0, 0), QColor(Qt::red).rgb());
    EXPECT_EQ(ReadContactPhoto(taken).pixel(0, 0), QColor(Qt::blue).rgb());

    // The picture's folder, next time.
    answer.clear();
    d.LoadPhoto();
    EXPECT_EQ(askedFrom, QFileInfo(path()).absolutePath());
    EXPECT_EQ(d.Photo->text(), copy);

    d.cmdClear->click();
    EXPECT_TRUE(d.Photo->text().isEmpty());
    EXPECT_TRUE(d.ContactBitmap->pixmap().isNull());
}

TEST_F(ContactEditor, PictureThatCannotBeReadIsIgnored)
{
    QDir().mkpath(pictures.path());
    pictures.write(QStringLiteral("broken.png"), "not a picture at all");
    // A bitmap header that claims 20000 x 20000 pixels and holds none.
    QByteArray huge(54, '\0');
    huge[0] = 'B';
    huge[1] = 'M';
    // The pixel data starts at 54, the 14 bytes of the file header plus the 40 of the info header.
    // Width, height, one plane and 24 bits per pixel follow, which claims 20000 x 20000 x 3 = 1.2
    // billion bytes of pixels.
    qToLittleEndian<quint32>(54, huge.data() + 10);
    qToLittleEndian<quint32>(40, huge.data() + 14);
    qToLittleEndian<qint32>(20000, huge.data() + 18);
    qToLittleEndian<qint32>(20000, huge.data() + 22);
    qToLittleEndian<quint16>(1, huge.data() + 26);
    qToLittleEndian<quint16>(24, huge.data() + 28);
    pictures.write(QStringLiteral("huge.bmp"), huge);

    for (const char *name : {"broken.png", "huge.bmp", "missing.png"}) {
        TMyContact list;
        list.Add().Photo = pictures.file(QString::fromLatin1(name));
        TfrmTavrelContactDetails d(categories, list, path());
        d.setEditMode(list.IDOf(0), 0);
        EXPECT_TRUE(d.ContactBitmap->pixmap().isNull()) << name;
        // The path stays in the field although no picture can be shown.
        EXPECT_EQ(d.Photo->text(), pictures.file(QString::fromLatin1(name)));
    }
    EXPECT_TRUE(errors.texts.isEmpty());
}

TEST(ContactPhotoCopy, SameBytesReuseTheCopyAndAFailureIsTold)
{
    test::TempDir from, to;
    from.write(QStringLiteral("me.jpg"), "jpeg bytes");
    const QString copy = CopyPhotoToFolder(from.file(QStringLiteral("me.jpg")), to.path());
    EXPECT_EQ(copy, to.file(QStringLiteral("me.jpg")));
    EXPECT_EQ(to.read(QStringLiteral("me.jpg")), QByteArray("jpeg bytes"));
    // The bytes are compared, not the pictures: the content here is no real JPEG. Equal bytes give
    // back the existing copy, so no "me (2).jpg" appears.
    EXPECT_EQ(CopyPhotoToFolder(from.file(QStringLiteral("me.jpg")), to.path()), copy);
    EXPECT_EQ(CopyPhotoToFolder(copy, to.path()), copy) << "already in the folder";
    EXPECT_FALSE(QFile::exists(to.file(QStringLiteral("me (2).jpg"))));

    QString error;
    // The target folder does not exist and is not created; the result is an empty path and a
    // message in `error`.
    EXPECT_TRUE(
        CopyPhotoToFolder(from.file(QStringLiteral("me.jpg")), to.file(QStringLiteral("no/such")), &error)
            .isEmpty());
    EXPECT_FALSE(error.isEmpty());
    // Cleared so that the message of the first failure cannot satisfy the check for the second, a
    // source file that is missing.
    error.clear();
    EXPECT_TRUE(CopyPhotoToFolder(from.file(QStringLiteral("gone.jpg")), to.path(), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}
