#pragma once

#include "ScriptedDialogs.h"
#include "windows/uQuorbelMainForm.h"

#include <QObject>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>

// Drives the real main window as its user would, with a script answering
// its dialogs and message boxes. Each test function gets a folder of its own;
// Start() opens the window in it.
class TWindowFixture : public QObject {
    Q_OBJECT

protected slots:
    void init();
    void cleanup();

protected:
    QString WriteFile(const QString& name, const QByteArray& bytes) const;
    void Start();
    void Trigger(const char* action);
    void WaitForJobs();
    void Load(const QStringList& names);
    QTableView* Grid() const;
    QStringList Titles() const;
    QStringList Row(int row) const;
    QStringList Labels() const;
    QStringList FirstColumn() const;
    // Titles, labels and cells, row by row, for comparing whole tables.
    QString Snapshot() const;
    void Type(const QString& keys);

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<TfrmQuorbelMainForm> window_;
    TScriptedDialogs* dialogs_ = nullptr;
};

// A file's bytes, or "<missing>" where it cannot be read.
QByteArray ReadFile(const QString& path);
