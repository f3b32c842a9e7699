// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runeprintconverter.h"

#include <QImage>
#include <QString>

// Read access to the main window's state for tests. Pointers are null where the window holds
// nothing (an absent picture or text).
class WindowProbe
{
public:
    explicit WindowProbe(const RuneprintConverter &window) : window(window) {}

    const QImage *sourceImage() const { return window.sourceImage.get(); }
    const QImage *workingImage() const { return window.workingImage.get(); }
    const QImage *resultImage() const { return window.resultImage.get(); }
    const QString *resultHtml() const { return window.resultHtml.get(); }
    const QString *resultAscii() const { return window.resultAscii.get(); }
    const QString &documentsFolder() const { return window.documentsFolder; }
    const QMap<QString, QVariant> &conversionSettings() const { return window.conversionSettings; }

private:
    const RuneprintConverter &window;
};
