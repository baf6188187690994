#pragma once

#include <QDialog>
#include <QFont>
#include <QPixmap>

class QLabel;
class QPushButton;

// The about window: the program's name and version, what it does, and a link
// to the author's contact page, over the tiled background picture. It is
// made for one showing and destroys itself when it closes. It opens centred
// on its owner or the screen, shrunk as a whole where the screen is too small.
class TfrmQuorbelAbout : public QDialog {
    Q_OBJECT

public:
    explicit TfrmQuorbelAbout(QWidget* owner);
    ~TfrmQuorbelAbout() override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect Zoomed(const QRect& designed) const;
    QFont Font(const QString& family, int pixelSize) const;
    QLabel* AddLabel(const char* name, const QRect& place, const QFont& font, const QColor& colour);

    void FormCreate();
    void FormShow();
    void FormPaint();
    void FormClose();
    void FormDestroy();
    void Button1Click();
    void lbContactInfoClick();
    void lbContactInfoMouseEnter();
    void lbContactInfoMouseLeave();

    double zoom_;         // shown size over designed size: below 1 only where the screen is too small
    QPixmap background_;  // null when the picture could not be loaded
    bool handCursorShown_ = false;
    QLabel* lbProgramName = nullptr;
    QLabel* lbProgramVersion = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lbContactInfo = nullptr;
    QPushButton* Button1 = nullptr;
};
