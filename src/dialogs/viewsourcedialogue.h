// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class ViewSourceDialogue;
}

// Shows the markup of a runeprint page, read-only, with a button that copies all of it to the
// clipboard.
class ViewSourceDialogue : public QDialog
{
    Q_OBJECT

public:
    explicit ViewSourceDialogue(QWidget *parent);
    ViewSourceDialogue(const QString &text, QWidget *parent);
    ~ViewSourceDialogue() override;

    // Shows `text`, or for a whole page only the markup between its image markers.
    void setSource(const QString &text);

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_copyButton_clicked();

private:
    std::unique_ptr<Ui::ViewSourceDialogue> ui;
};
