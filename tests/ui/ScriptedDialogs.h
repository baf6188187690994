#pragma once

#include "desktop/UserDialogs.h"
#include "windows/ufrmQuorbelAbout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <vector>

// How a test answers a message box: by acting on the live box while it runs.
using TAnswer = std::function<void(QMessageBox&)>;

inline TAnswer PressButton(const QString& text)
{
    return [text](QMessageBox& box) {
        for (QAbstractButton* button : box.buttons()) {
            if (button->text() == text)
                button->click();
        }
    };
}

inline void PressEscape(QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }

inline void PressEnter(QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }

// What the title bar's close button and Alt+F4 do.
inline void CloseBox(QMessageBox& box) { box.close(); }

// Answers the main window's dialogs as the test scripts them, through the
// real message boxes, and remembers what the window asked.
class TScriptedDialogs : public TUserDialogs {
public:
    struct TBoxSeen {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QStringList buttons;
        QString defaultButton;
        QString escapeButton;
    };

    std::deque<QStringList> files;  // one list per file dialog; an empty one cancels
    std::deque<TAnswer> answers;    // one per box; Enter when none is left
    std::vector<QString> fileDialogs;
    std::vector<TBoxSeen> boxes;
    // Set, the file dialogs run for real, the test acting in them itself,
    // and what each one gave is kept.
    bool realFileDialogs = false;
    std::vector<QStringList> chosen;

    QStringList ChooseFiles(QFileDialog& dialog) override
    {
        fileDialogs.push_back(dialog.objectName());
        if (realFileDialogs) {
            chosen.push_back(TUserDialogs::ChooseFiles(dialog));
            return chosen.back();
        }
        if (files.empty())
            return {};
        QStringList chosen = files.front();
        files.pop_front();
        return chosen;
    }

    QAbstractButton* Ask(QMessageBox& box) override
    {
        boxes.push_back(Seen(box));
        TAnswer answer = PressEnter;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        QTimer::singleShot(0, &box, [&box, answer] { answer(box); });
        return TUserDialogs::Ask(box);
    }

private:
    static TBoxSeen Seen(QMessageBox& box)
    {
        TBoxSeen seen{box.windowTitle(), box.text(), box.icon(), {}, {}, {}};
        for (QAbstractButton* button : box.buttons())
            seen.buttons << button->text();
        seen.defaultButton = box.defaultButton() ? box.defaultButton()->text() : QString();
        seen.escapeButton = box.escapeButton() ? box.escapeButton()->text() : QString();
        return seen;
    }
};

Q_DECLARE_METATYPE(TAnswer)

// Every way to answer the window's "&Ja"/"&Nein" question, as the rows of a
// test's table: the answer, and in the column named saysYes whether it agrees.
inline void AddYesNoAnswerRows(const char* saysYes)
{
    QTest::addColumn<TAnswer>("answer");
    QTest::addColumn<bool>(saysYes);
    QTest::newRow("&Ja") << PressButton(QStringLiteral("&Ja")) << true;
    QTest::newRow("Enter gives the default") << TAnswer(PressEnter) << true;
    QTest::newRow("&Nein") << PressButton(QStringLiteral("&Nein")) << false;
    QTest::newRow("Esc") << TAnswer(PressEscape) << false;
    QTest::newRow("close button") << TAnswer(CloseBox) << false;
}

// Acts on the first modal window of type T as soon as it shows.
template <typename T>
void ActWhenShown(std::function<void(T&)> act)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        auto* shown = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!shown)
            return;
        poll->stop();
        act(*shown);
        poll->deleteLater();
    });
    poll->start(5);
}

// Closes the about window with "OK" as soon as it shows modally, after
// letting the test look at it.
inline void CloseAboutWhenShown(std::function<void(TfrmQuorbelAbout&)> inspect = {})
{
    ActWhenShown<TfrmQuorbelAbout>([inspect](TfrmQuorbelAbout& about) {
        if (inspect)
            inspect(about);
        about.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    });
}
