/*
 * Puts stickers on the desktop as frameless windows of their own and turns mouse and menu actions
 * on them into changes of the stored records. A collection reaches its windows through the
 * registered StickerWindows object, which files them by collection and id; Apply copies a record
 * into the widgets, then ShowWindow makes them visible. In the other direction a command such as
 * Paste looks its record up again by id, changes it, saves the file and calls the collection's
 * ShowSticker. Detach cuts the tie to the collection, after which commands that need a record do
 * nothing.
 */
#include "organiser/ui/StickerWindow.h"

#include "controls/ui/PanelWidget.h"
#include "controls/ui/WindowDragger.h"
#include "core/Encodings.h"
#include "core/Language.h"
#include "core/Log.h"
#include "core/Options.h"
#include "core/TextLimits.h"
#include "core/ui/WindowHelpers.h"
#include "platform/Error.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <utility>

namespace zt {

namespace {

// Takes the collection as an argument, so a command can still save after its own window has been
// detached from it.
void saveStickers(const TMyStickers &stickers)
{
    RunReported([&] { stickers.SaveToFile(Options().StickersFile); });
}

// The label breaks lines at CR LF, at a lone CR (as Append makes) and at a lone LF. A long
// text shows its ShownText part; Copy, Paste and Append work on the record's whole text.
QString displayText(const QString &text)
{
    QString t = ShownText(text);
    // The pairs must go first. "a\r\nb\rc" becomes "a\nb\nc"; with the lone CR replaced first, the
    // pair would turn into two line breaks and show an empty line.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// The sticker's text. A text larger than the sticker gets a small down-pointing mark in the
// bottom-right corner, so that a cut-off end (an appended line, say) does not go unseen.
// Only the part that can show is laid out, so a long text draws as fast as a short one; the
// label's size follows the window, never the text.
class StickerText final : public QLabel {
public:
    using QLabel::QLabel;

    // True when some of the text cannot be seen. If fitted() already dropped characters the answer
    // is known without measuring; otherwise the wrapped text is measured against the label's area.
    bool cut() const
    {
        const QString shown = fitted();
        if (shown.size() < text().size())
            return true;
        const QRect area = contentsRect();
        // The height is practically unlimited, so the result is what the text needs at this width.
        // Half of INT_MAX leaves room to add the top coordinate without overflow. The width is
        // compared as well, because a single word wider than the label cannot wrap.
        const QRect needed
            = fontMetrics().boundingRect(QRect(area.topLeft(), QSize(area.width(), INT_MAX / 2)),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shown);
        return needed.height() > area.height() || needed.width() > area.width();
    }

    // A word-wrapped QLabel derives its hints from its text. Zero hints and no height-for-width
    // keep the text from having a say in the layouts, so the user can make the window smaller than
    // its text.
    QSize sizeHint() const override { return minimumSizeHint(); }
    QSize minimumSizeHint() const override { return QSize(0, 0); }
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter text(this);
        style()->drawItemText(&text, contentsRect(), int(alignment()) | Qt::TextWordWrap, palette(),
            isEnabled(), fitted(), foregroundRole());
        // Only one painter may be active on a widget at a time, so this one has to end before the
        // mark's painter begins.
        text.end();
        if (!cut())
            return;
        // The mark is 0.6 of a line high font wide, but at least 7: a line height of 20 gives 12,
        // a line height of 10 gives 7 instead of 6.
        const qreal side = std::max(7.0, fontMetrics().height() * 0.6);
        const QRectF area = contentsRect();
        // With an area of 100 by 50 at the origin and a side of 12, the corner is (101, 51). The
        // patch starts at (87, 41.8), and the mark runs from x 88 to 100 with its tip at (94, 50),
        // touching the area's edges.
        const QPointF corner = area.bottomRight() + QPointF(1, 1);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // On a clear patch, so the mark reads over the text under it.
        painter.fillRect(
            QRectF(corner - QPointF(side + 2, side * 0.6 + 2), corner), palette().color(QPalette::Window));
        const QPointF top = corner - QPointF(side + 1, side * 0.6 + 1);
        const QPointF mark[] = {top, top + QPointF(side, 0), top + QPointF(side / 2, side * 0.6)};
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::WindowText));
        painter.drawPolygon(mark, 3);
    }

private:
    // The beginning of the text that fills the label.
    QString fitted() const { return FittedText(text(), fontMetrics(), contentsRect().size()); }
};

// The collection's address is part of the key, so equal ids in two collections have separate
// windows. At most one window is kept for each pair, and dispose is what takes it out again.
class StickerWindowsImpl final : public StickerWindows {
public:
    void show(TMyStickers &stickers, int id, const TMySticker &sticker) override
    {
        QPointer<TfrmBoxSticker> &w = m_windows[{&stickers, id}];
        // Null for a key that operator[] has just added, and also for a window that has been
        // deleted since; in both cases a new window goes into the same slot.
        if (!w)
            w = new TfrmBoxSticker(stickers, id);
        // The settings go in before the window shows, so it appears with its size, place and
        // colours already set.
        w->Apply(id, sticker);
        w->ShowWindow();
    }
    // Refreshes a window that exists and never creates one; without a window the call does
    // nothing.
    void apply(const TMyStickers &stickers, int id, const TMySticker &sticker) override
    {
        if (TfrmBoxSticker *w = find(stickers, id))
            w->Apply(id, sticker);
    }
    std::optional<QRect> geometry(const TMyStickers &stickers, int id) const override
    {
        const TfrmBoxSticker *w = find(stickers, id);
        if (!w)
            return std::nullopt;
        // x() and y() count the window frame while width() and height() do not. The window is
        // frameless, so the four still describe one rectangle.
        return QRect(w->x(), w->y(), w->width(), w->height());
    }
    void dispose(const TMyStickers &stickers, int id) override
    {
        const auto it = m_windows.find({&stickers, id});
        if (it == m_windows.end())
            return;
        // The copy is needed because the map's pointer goes with the entry. Once erased, the
        // window can no longer be found, even though it lives on until its deferred deletion.
        QPointer<TfrmBoxSticker> w = it->second;
        m_windows.erase(it);
        // Collections that outlive the application (the program's at exit) leave their
        // windows alone.
        if (!w || !QCoreApplication::instance())
            return;
        // The collection may be gone before the deferred deletion runs, so the window drops its
        // pointer to it now.
        w->Detach();
        // Later, not now: the window may be the one whose command asked for this.
        w->deleteLater();
    }
    // Looks up without adding an entry, unlike operator[]. An entry whose window has been deleted
    // also gives null, so callers need only the one test.
    TfrmBoxSticker *find(const TMyStickers &stickers, int id) const
    {
        const auto it = m_windows.find({&stickers, id});
        return it == m_windows.end() ? nullptr : it->second.data();
    }

private:
    // The address serves only as a key and is not followed. QPointer turns null by itself when its
    // window is deleted.
    std::map<std::pair<const TMyStickers *, int>, QPointer<TfrmBoxSticker>> m_windows;
};

} // namespace

// Both tests leave out the corner, so the two edges are never hit together. In a window 200 by
// 100, (50, 96) is the bottom, (196, 50) the right and (196, 97) neither. The bands reach past the
// border, up to 4 pixels outside.
StickerEdges StickerEdgeHit(int x, int y, int w, int h)
{
    StickerEdges e;
    e.bottom = h - 5 < y && y < h + 5 && x < w - 5;
    e.right = w - 5 < x && x < w + 5 && y < h - 5;
    return e;
}

// For a height of 100 the bottom band is y 97 to 99. The right edge is tested last, so it decides
// the shape in the corner.
Qt::CursorShape StickerFrameCursor(int x, int y, int w, int h)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (h - 4 < y && y < h)
        shape = Qt::SizeVerCursor;
    if (w - 4 < x && x < w)
        shape = Qt::SizeHorCursor;
    return shape;
}

// The window has no Qt parent to delete it; StickerWindowsImpl::dispose does that. The panel and
// the label pass their events to eventFilter, where the mouse handling lives.
TfrmBoxSticker::TfrmBoxSticker(TMyStickers &stickers, int id)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool)
    , m_stickers(&stickers)
    , m_id(id)
    , m_dragger(new WindowDragger(this))
{
    setObjectName(QStringLiteral("frmBoxSticker"));
    // Also the lower stop for dragging an edge, where the pointer can ask for a zero or negative
    // size.
    setMinimumSize(4, 4);

    pMain = new PanelWidget(this);
    pMain->setObjectName(QStringLiteral("pMain"));
    TTavrelPanel &panel = pMain->panel();
    panel.setBorderXRound(4);
    panel.setBorderYRound(4);
    panel.setBoundsOffsetX(2);
    panel.setBoundsOffsetY(2);
    panel.setBorderBevel(pbvLowered);
    // Without tracking, moves arrive only while a button is held, and the cursor could not change
    // as the pointer passes over the frame.
    pMain->setMouseTracking(true);
    pMain->installEventFilter(this);

    cText = new StickerText(pMain);
    cText->setObjectName(QStringLiteral("cText"));
    cText->setTextFormat(Qt::PlainText);
    cText->setWordWrap(true);
    cText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cText->setAutoFillBackground(false);
    cText->setCursor(Qt::ArrowCursor);
    cText->setMouseTracking(true);
    cText->installEventFilter(this);

    auto *inner = new QVBoxLayout(pMain);
    inner->setContentsMargins(1, 1, 1, 1);
    inner->setSpacing(0);
    inner->addWidget(cText);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(pMain);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The object name stays fixed, while the caption given here is replaced in ShowWindow by the
    // text of the current language.
    auto item = [this](const char *name, const char *caption, bool checkable = false) {
        QAction *a = PopupMenu1->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(checkable);
        return a;
    };
    mnuEditSticker = item("mnuEditSticker", "Edit Sticker");
    mnuNewSticker = item("mnuNewSticker", "New Sticker");
    PopupMenu1->addSeparator();
    mnuHide = item("mnuHide", "Hide");
    mnuDelete = item("mnuDelete", "Delete");
    PopupMenu1->addSeparator();
    mnuCopy = item("mnuCopy", "Copy");
    mnuPaste = item("mnuPaste", "Paste");
    mnuAppend = item("mnuAppend", "Append");
    PopupMenu1->addSeparator();
    mnuBorder = item("mnuBorder", "Border", true);
    mnuStayOnTop = item("mnuStayOnTop", "Stay On Top", true);
    mnuLocked = item("mnuLocked", "Lock Position", true);
    mnuTransparent = item("mnuTransparent", "Transparent", true);

    // Accepts only commands without arguments; EditSticker takes a mode, so its two items are
    // connected by hand.
    auto run = [this](QAction *a, void (TfrmBoxSticker::*command)()) {
        connect(a, &QAction::triggered, this, [this, command] { RunReported([&] { (this->*command)(); }); });
    };
    connect(mnuEditSticker, &QAction::triggered, this, [this] { RunReported([&] { EditSticker(false); }); });
    connect(mnuNewSticker, &QAction::triggered, this, [this] { RunReported([&] { EditSticker(true); }); });
    run(mnuHide, &TfrmBoxSticker::HideSticker);
    run(mnuDelete, &TfrmBoxSticker::DeleteSticker);
    run(mnuCopy, &TfrmBoxSticker::CopyText);
    run(mnuPaste, &TfrmBoxSticker::PasteText);
    run(mnuAppend, &TfrmBoxSticker::AppendText);
    // The triggered signal comes from the user's choice and not from setChecked, so ShowWindow can
    // set the check marks without starting a save.
    for (QAction *a : {mnuBorder, mnuStayOnTop, mnuLocked, mnuTransparent})
        connect(a, &QAction::triggered, this, [this, a] { RunReported([&] { ToggleSetting(a); }); });

    m_dragger->setStartDistance(true);
    connect(m_dragger, &WindowDragger::moveFinished, this, &TfrmBoxSticker::MoveFinished);
}

TfrmBoxSticker::~TfrmBoxSticker() = default;

// The cast holds because the constructor makes cText a StickerText; a label of another type there
// would break it.
bool TfrmBoxSticker::textCut() const
{
    return static_cast<const StickerText *>(cText)->cut();
}

// Looked up anew on each call, since the id stays with the sticker while its index can shift when
// records are removed. Gives -1 once the window is detached.
int TfrmBoxSticker::position() const
{
    return m_stickers ? m_stickers->IndexOfID(m_id) : -1;
}

// The pointer leads into the collection itself, so fetch it for each use and do not keep it.
TMySticker *TfrmBoxSticker::record() const
{
    const int p = position();
    return p < 0 ? nullptr : &m_stickers->Items(p);
}

// Copies the record into the widgets without writing anything back, and leaves a hidden window
// hidden. The menu's check marks are not touched here; ShowWindow sets those.
void TfrmBoxSticker::Apply(int id, const TMySticker &s)
{
    m_id = id;
    // Never larger than the screen it shows on, also when its edges are dragged.
    const QPoint place(s.DialogLeft, s.DialogTop);
    QScreen *screen = QGuiApplication::screenAt(place);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Set before resize, which obeys the maximum. A screen area smaller than the minimum size is
    // raised to it, so the two limits cannot cross.
    if (screen)
        setMaximumSize(screen->availableGeometry().size().expandedTo(minimumSize()));
    resize(s.DialogWidth, s.DialogHeight);
    move(place);
    KeepOnDesktop(this);

    TFontSpec font;
    try {
        font = TextToFont(s.Font);
    } catch (const Error &) {
        // A damaged font text leaves the default font; the sticker still shows.
    }
    cText->setFont(StickerDisplayFont(font));
    QPalette textPalette = cText->palette();
    // The cut-off mark is filled with this colour too.
    textPalette.setColor(QPalette::WindowText, ToQColor(font.color));
    cText->setPalette(textPalette);
    // Keeps the text with its stored line ends for Copy; the label's own text has them converted
    // and may be shortened.
    m_text = s.Text;
    cText->setText(displayText(s.Text));

    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, ToQColor(s.BkgColor));
    setPalette(windowPalette);
    TTavrelPanel &panel = pMain->panel();
    panel.setColor(s.BkgColor);
    panel.setBorderLightColor(s.BrdColor);
    panel.setBorderView(s.Border ? tvMyBorder : tvNoBorder);
    panel.setBevelWidth(s.BrdWidth);
    // The margins hold the text clear of the frame. They depend on the width alone, so switching
    // the border off does not shift the text.
    const int frame = std::clamp(s.BrdWidth, 0, kMaxStickerBorder);
    pMain->layout()->setContentsMargins(frame, frame, frame, frame);

    // Qt wants a fraction: 204 out of StickerOpacity gives 0.8. With translucency off the stored
    // value is ignored.
    setWindowOpacity(s.Alpha ? StickerOpacity(s.AlpValue) / 255.0 : 1.0);
    // Compared first, so that a window whose flag is already right is not hidden and shown again
    // on each Apply.
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) != s.Top) {
        // Changing the flags hides the window.
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, s.Top);
        if (shown)
            show();
    }
    // In the record, Move set means that the position is locked.
    m_locked = s.Move;
}

void TfrmBoxSticker::ShowWindow()
{
    // A window hidden in the middle of a drag may not have seen the button released, so it starts
    // again with no edge held.
    m_resizeBottom = m_resizeRight = false;
    if (const TMySticker *s = record()) {
        mnuBorder->setChecked(s->Border);
        mnuStayOnTop->setChecked(s->Top);
        mnuLocked->setChecked(s->Move);
        mnuTransparent->setChecked(s->Alpha);
    }
    // Set at each showing, so a changed language reaches a window the next time it is shown.
    mnuEditSticker->setText(Lang("actions", "Edit"));
    mnuNewSticker->setText(Lang("actions", "New"));
    mnuHide->setText(Lang("actions", "Hide"));
    mnuDelete->setText(Lang("actions", "Delete"));
    mnuCopy->setText(Lang("actions", "Copy"));
    mnuPaste->setText(Lang("actions", "Paste"));
    mnuAppend->setText(Lang("actions", "Append"));
    mnuBorder->setText(Lang("interface", "Border"));
    mnuStayOnTop->setText(Lang("interface", "Stay On Top"));
    mnuLocked->setText(Lang("interface", "Prohibit To Move"));
    mnuTransparent->setText(Lang("interface", "Trancparency"));
    show();
}

// Clearing the pointer comes first: from then on position() is -1, and nothing set off by the
// steps below can reach the collection.
void TfrmBoxSticker::Detach()
{
    m_stickers = nullptr;
    m_dragger->cancel();
    PopupMenu1->hide();
    hide();
}

void TfrmBoxSticker::save()
{
    if (m_stickers)
        saveStickers(*m_stickers);
}

void TfrmBoxSticker::EditSticker(bool newMode)
{
    const int p = position();
    // position() is negative for a detached window, so the order of the test keeps a null
    // m_stickers from being followed.
    if (p < 0 || m_stickers->isEmpty())
        return;
    // An index, not an id; it tells the editor which sticker to open in edit mode.
    CurrentSticker = p;
    // The editor may remove records, this one included, and run deferred deletions.
    const QPointer<TfrmBoxSticker> self(this);
    OpenStickerEditor(*m_stickers, newMode);
    if (!self)
        return;
    // The earlier index may no longer fit after the editor, so the sticker is looked up again by
    // id; a removed one is left alone.
    const int after = position();
    if (after >= 0)
        m_stickers->ShowSticker(after);
}

void TfrmBoxSticker::HideSticker()
{
    const int p = position();
    if (p < 0)
        return;
    // Closing the window lets it go from the collection, so keep hold of it for the save.
    TMyStickers &stickers = *m_stickers;
    stickers.Items(p).Active = false;
    // The geometry is taken while the window is still there, before ShowSticker closes it.
    stickers.StoreStickerGeometry(p);
    stickers.ShowSticker(p);
    // The member save() would do nothing here once Detach has cleared m_stickers.
    saveStickers(stickers);
}

// Only marks the record and leaves it in the collection, so p still names the same sticker after
// the save. The save comes before ShowSticker, which may detach this window.
void TfrmBoxSticker::DeleteSticker()
{
    const int p = position();
    if (p < 0)
        return;
    TMyStickers &stickers = *m_stickers;
    TMySticker &s = stickers.Items(p);
    s.Deleted = true;
    s.Active = false;
    saveStickers(stickers);
    stickers.ShowSticker(p);
}

// Works from the window's own copy of the text, so it needs no record.
void TfrmBoxSticker::CopyText()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_text);
}

void TfrmBoxSticker::PasteText()
{
    const int p = position();
    if (p < 0)
        return;
    // Replaces the whole text; a clipboard without text empties the sticker.
    m_stickers->Items(p).Text = ClipboardText();
    save();
    m_stickers->ShowSticker(p);
}

void TfrmBoxSticker::AppendText()
{
    const int p = position();
    if (p < 0)
        return;
    TMySticker &s = m_stickers->Items(p);
    // "a" with "b" on the clipboard becomes "a\rb", shown as two lines. The CR is added even to an
    // empty text, which then starts with a blank line.
    s.Text = s.Text + QLatin1Char('\r') + ClipboardText();
    save();
    m_stickers->ShowSticker(p);
}

void TfrmBoxSticker::ToggleSetting(QAction *item)
{
    const int p = position();
    if (p < 0)
        return;
    TMySticker &s = m_stickers->Items(p);
    // Qt flips the check mark before it sends triggered, so this is already the new value.
    const bool on = item->isChecked();
    if (item == mnuBorder)
        s.Border = on;
    else if (item == mnuStayOnTop)
        s.Top = on;
    else if (item == mnuLocked)
        s.Move = on;
    else if (item == mnuTransparent)
        s.Alpha = on;
    else
        return;
    save();
    m_stickers->ShowSticker(p);
}

void TfrmBoxSticker::MoveFinished()
{
    const int p = position();
    if (p < 0)
        return;
    // Comes before the geometry is stored, so that any correction of the place is saved with it.
    KeepOnDesktop(this);
    m_stickers->StoreStickerGeometry(p);
    save();
}

// Drops any press the dragger still holds before the modal editor opens. That happens for each
// button, but only the left one opens the editor.
void TfrmBoxSticker::doubleClicked(const QEvent *event)
{
    m_dragger->cancel();
    if (static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton)
        RunReported([&] { EditSticker(false); });
}

// Returning true stops the event here; false lets the watched widget handle it as usual. The
// context menu opens alike over the text and the frame.
bool TfrmBoxSticker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ContextMenu) {
        PopupMenu1->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    bool handled = false;
    if (watched == cText)
        handled = labelMouse(event);
    else if (watched == pMain)
        handled = panelMouse(event);
    return handled || QWidget::eventFilter(watched, event);
}

// A handled press must return true: QLabel would otherwise pass it on to the panel, whose handler
// would take the same press a second time.
bool TfrmBoxSticker::labelMouse(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        // The other buttons are the menu's.
        if (e->button() != Qt::LeftButton)
            return false;
        if (!m_locked) {
            m_dragger->press(e);
            cText->setCursor(Qt::SizeAllCursor);
        }
        return true;
    }
    case QEvent::MouseMove:
        if (!m_dragger->follow(static_cast<QMouseEvent *>(event)))
            cText->setCursor(Qt::ArrowCursor);
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        cText->setCursor(Qt::ArrowCursor);
        // No resize can start on the label, so the dragger's moveFinished signal is enough to
        // store a new place.
        m_dragger->release();
        return true;
    case QEvent::MouseButtonDblClick:
        doubleClicked(event);
        return true;
    default:
        return false;
    }
}

// The panel gets the mouse only where the label leaves it free, on the frame whose width Apply
// sets.
bool TfrmBoxSticker::panelMouse(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() != Qt::LeftButton)
            return false;
        // The edge test works in window coordinates, while the event's position is relative to the
        // panel.
        const QPoint at = pMain->mapTo(this, e->position().toPoint());
        const StickerEdges edges = StickerEdgeHit(at.x(), at.y(), width(), height());
        m_resizeBottom = edges.bottom;
        m_resizeRight = edges.right;
        // Locking stops moving only; the edges still resize.
        if (!m_locked && !edges.bottom && !edges.right)
            m_dragger->press(e);
        return true;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (m_dragger->follow(e))
            return true;
        const QPoint at = pMain->mapTo(this, e->position().toPoint());
        // Rows count from 0, so a pointer on row 99 makes the window 100 high. The minimum and
        // maximum sizes limit the result.
        if (m_resizeBottom)
            resize(width(), at.y() + 1);
        if (m_resizeRight)
            resize(at.x() + 1, height());
        // The size is read again after the resize, so the pointer counts as being on the moved
        // edge and keeps its resize shape during the drag.
        pMain->setCursor(StickerFrameCursor(at.x(), at.y(), width(), height()));
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        m_resizeBottom = m_resizeRight = false;
        // A resize ends here too; a move of our own hand is told by the dragger.
        if (!m_dragger->release())
            MoveFinished();
        return true;
    case QEvent::MouseButtonDblClick:
        doubleClicked(event);
        return true;
    default:
        return false;
    }
}

namespace {

// Made on first use, so StickerWindowOf also works before InstallStickerWindows has run.
StickerWindowsImpl *theWindows()
{
    // Never destroyed: collections may let go of their windows until the very end of the run.
    static StickerWindowsImpl *const windows = new StickerWindowsImpl;
    return windows;
}

} // namespace

void InstallStickerWindows()
{
    SetStickerWindows(theWindows());
}

// Null when the sticker has no window; none is created for the question.
TfrmBoxSticker *StickerWindowOf(const TMyStickers &stickers, int id)
{
    return theWindows()->find(stickers, id);
}

// Only "MS Sans Serif", in any letter case, is replaced by the desktop's families; style such as
// bold stays. The size is raised but never lowered: with a 10 point desktop font, 8 becomes 10 and
// 14 stays 14.
QFont StickerDisplayFont(const TFontSpec &given)
{
    QFont font = given.toQFont();
    if (given.name.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) != 0)
        return font;
    const QFont desktop = QApplication::font();
    font.setFamilies(desktop.families());
    if (desktop.pointSizeF() > font.pointSizeF())
        font.setPointSizeF(desktop.pointSizeF());
    return font;
}

// The text ends before the first NUL character: "ab", NUL, "cd" gives "ab", and a leading NUL
// gives an empty text. A missing clipboard gives an empty text too.
QString ClipboardText()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return {};
    QString text = clipboard->text();
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

} // namespace zt
