/*
 * Builds the about dialog at a designed size and scales every position, size, font and the
 * background picture by one zoom factor, which the constructor computes from the room on screen.
 * The constructor lays out the labels and the OK button through AddLabel, Zoomed and Font, then
 * FormCreate loads the background. On each showing, showEvent fills in the name, version and
 * contact texts and places the window; paintEvent tiles the picture. An event filter on the
 * contact label sets a pointing-hand override cursor and opens the contact page. handCursorShown_
 * keeps that override pushed at most once, so each restore matches one set, even when the window
 * is destroyed.
 */
#include "windows/ufrmQuorbelAbout.h"

#include "desktop/DesignFont.h"
#include "desktop/ProgramNotice.h"
#include "desktop/Resources.h"
#include "desktop/WindowPlacement.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

namespace {

const QColor kSkyBlue(166, 202, 240);
const QColor kLime(0, 255, 0);
const QColor kRed(255, 0, 0);

const char* const kDescription = QT_TRANSLATE_NOOP(
    "TfrmQuorbelAbout",
    "The 'Spreadsheet Quorbel' programme combines two or more tab separated ASCII spreadsheet. While merging  "
    "it considers the names of the column, given in the first row. Thus columns with identical captions in the "
    "files are displayed in the same column and not confused with columns from other files bearing different "
    "sortings.");

const QSize kDesignSize(361, 376);

// On a screen too small for the window as designed, all of it shrinks alike.
double ZoomFor(const QWidget& window)
{
    const QSize room = RoomOnScreen(window);
    // For example, with 300 by 400 of room the zoom is min(1, 300/361 ≈ 0.831, 400/376 ≈ 1.06) =
    // 0.831. The zoom never exceeds 1, so on a large screen the window keeps its designed size.
    return std::min({1.0, room.width() / double(kDesignSize.width()), room.height() / double(kDesignSize.height())});
}

QFont Styled(QFont font, bool underline = false)
{
    font.setBold(true);
    font.setUnderline(underline);
    return font;
}

}  // namespace

TfrmQuorbelAbout::TfrmQuorbelAbout(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      zoom_(ZoomFor(*this))
{
    setObjectName(QStringLiteral("frmQuorbelAbout"));
    setFixedSize(Zoomed(QRect(QPoint(), kDesignSize)).size());
    setFont(Font(QStringLiteral("MS Sans Serif"), 11));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kSkyBlue);
    setPalette(colours);

    const QFont sansSerif = Styled(Font(QStringLiteral("MS Sans Serif"), 16));
    const QFont courier = Styled(Font(QStringLiteral("Courier"), 16));
    const QFont courierNew = Styled(Font(QStringLiteral("Courier New"), 32));
    lbProgramName = AddLabel("lbProgramName", {8, 0, 247, 36}, courierNew, kLime);
    lbProgramVersion = AddLabel("lbProgramVersion", {144, 24, 143, 20}, sansSerif, Qt::white);
    Label3 = AddLabel("Label3", {4, 48, 351, 160}, courier, Qt::white);
    Label3->setWordWrap(true);
    Label3->setText(tr(kDescription));
    // The height becomes what the wrapped description needs at its zoomed width, so the label
    // grows or shrinks downwards from its designed top.
    Label3->resize(Label3->width(), Label3->heightForWidth(Label3->width()));
    Label4 = AddLabel("Label4", {4, 216, 351, 96}, courier, kRed);
    Label4->setWordWrap(true);
    const QFont link = Styled(Font(QStringLiteral("MS Sans Serif"), 16), true);
    lbContactInfo = AddLabel("lbContactInfo", {40, 320, 110, 20}, link, Qt::white);
    // The dialog watches this label's events in eventFilter instead of subclassing the label.
    lbContactInfo->installEventFilter(this);

    Button1 = new QPushButton(tr("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(Zoomed({136, 344, 75, 25}));
    Button1->setDefault(true);
    Button1->setFocus();
    connect(Button1, &QPushButton::clicked, this, &TfrmQuorbelAbout::Button1Click);
    FormCreate();
}

TfrmQuorbelAbout::~TfrmQuorbelAbout() { FormDestroy(); }

// Labels are transparent, so the tiles show through them. Like the labels of
// the designer the window was drawn in, they grow to their texts from their
// designed place: the one-line labels in width, the wrapped ones in height.
QLabel* TfrmQuorbelAbout::AddLabel(const char* name, const QRect& place, const QFont& font, const QColor& colour)
{
    auto* label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(Zoomed(place));
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    return label;
}

QRect TfrmQuorbelAbout::Zoomed(const QRect& designed) const
{
    // Each coordinate is rounded on its own. At zoom 0.831 the button's {136, 344, 75, 25} becomes
    // {113, 286, 62, 21}.
    return {qRound(designed.x() * zoom_), qRound(designed.y() * zoom_), qRound(designed.width() * zoom_),
            qRound(designed.height() * zoom_)};
}

QFont TfrmQuorbelAbout::Font(const QString& family, int pixelSize) const
{
    // The size is clamped to at least one pixel, so a very small zoom still gives a positive font
    // size.
    return DesignFont(family, std::max(1, qRound(pixelSize * zoom_)));
}

void TfrmQuorbelAbout::FormCreate()
{
    UseResources();
    background_.load(QStringLiteral(":/tAboutBk.bmp"));
    // The picture is scaled only when the window shrinks; at zoom 1 it keeps its own size. A
    // failed load leaves background_ null, and FormPaint then draws nothing.
    if (zoom_ < 1 && !background_.isNull())
        background_ =
            background_.scaled(Zoomed(background_.rect()).size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void TfrmQuorbelAbout::FormShow()
{
    // These texts are set on every showing, and adjustSize then widens the one-line labels to fit
    // them from their designed top-left corners.
    setWindowTitle(kProgramName + QLatin1Char(' '));
    lbProgramName->setText(kProgramName + QLatin1Char(' '));
    lbProgramVersion->setText(kProgramVersion + QLatin1Char(' '));
    lbContactInfo->setText(kAuthorNotice);
    lbProgramName->adjustSize();
    lbProgramVersion->adjustSize();
    lbContactInfo->adjustSize();
}

// Columns of tiles from the left, each from the top, as far as the window's
// outer size; what lies past the client area is clipped.
void TfrmQuorbelAbout::FormPaint()
{
    // Besides skipping the drawing, this check guarantees a nonzero tile width and height, so the
    // loops below always advance and end.
    if (background_.isNull())
        return;
    QPainter painter(this);
    const QSize outer = frameGeometry().size();
    for (int x = 0; x < outer.width(); x += background_.width()) {
        for (int y = 0; y < outer.height(); y += background_.height())
            painter.drawPixmap(x, y, background_);
    }
}

// With this attribute the dialog is deleted after it closes, which runs the destructor and so
// FormDestroy.
void TfrmQuorbelAbout::FormClose() { setAttribute(Qt::WA_DeleteOnClose); }

// The window may go while the pointer is still on the link.
void TfrmQuorbelAbout::FormDestroy() { lbContactInfoMouseLeave(); }

void TfrmQuorbelAbout::Button1Click() { close(); }

void TfrmQuorbelAbout::lbContactInfoClick() { QDesktopServices::openUrl(kContactPage); }

void TfrmQuorbelAbout::lbContactInfoMouseEnter()
{
    // This guard keeps repeated Enter events from pushing the override cursor twice, which a
    // single restore would not undo.
    if (handCursorShown_)
        return;
    QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
    handCursorShown_ = true;
}

void TfrmQuorbelAbout::lbContactInfoMouseLeave()
{
    if (!handCursorShown_)
        return;
    QGuiApplication::restoreOverrideCursor();
    handCursorShown_ = false;
}

void TfrmQuorbelAbout::showEvent(QShowEvent* event)
{
    FormShow();
    // Only shows the program asks for are placed; spontaneous ones, which come from the window
    // system, leave the window where it is.
    if (!event->spontaneous())
        PlaceOnScreen(*this);
    QDialog::showEvent(event);
}

void TfrmQuorbelAbout::paintEvent(QPaintEvent*) { FormPaint(); }

void TfrmQuorbelAbout::closeEvent(QCloseEvent* event)
{
    FormClose();
    QDialog::closeEvent(event);
}

bool TfrmQuorbelAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != lbContactInfo)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::Enter)
        lbContactInfoMouseEnter();
    else if (event->type() == QEvent::Leave)
        lbContactInfoMouseLeave();
    else if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
             && lbContactInfo->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
        lbContactInfoClick();
    // Returning false lets the label still receive every event, so it paints and behaves normally.
    return false;
}
