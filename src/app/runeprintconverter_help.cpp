// SPDX-License-Identifier: GPL-3.0-or-later
#include "runeprintconverter.h"

#include "applicationidentity.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QUrl>

// Shows a fixed FAQ in an about box. The text goes through tr() as rich text, so "&gt;" shows as
// ">" and translations must keep the markup.
void RuneprintConverter::help()
{
    QMessageBox::about(
        this, tr("Help"),
        tr("<p><b>RUNEPRINT Converter FAQ</b></p>"
           "<p><b>1. How do I use the converter?</b><br />"
           "Open a picture with File-&gt;Open. Then choose the characters to draw with: the "
           "default is '0' and '1', and you can type any characters, without spaces, into the "
           "input field on the left.</p>"
           "<p>Choose whether the characters appear at random (example: 0110100) or in "
           "sequence (example: 01010101).</p>"
           "<p>Choose the font size: the smaller the font, the higher the detail. Choose the "
           "width: the default is 130 characters; a higher number gives more detail, but also "
           "a larger runeprint.</p>"
           "<p>Last, choose the background colour: Black gives the best contrast. Then press "
           "the \"Convert!\" button. The conversion can take some time, depending on the speed "
           "of your computer and the width you chose.</p>"
           "<p><b>2. What image formats are supported?</b><br />"
           "Pictures in BMP, GIF, JPG, PNG and TIFF can be converted.</p>"
           "<p><b>3. How do I copy the HTML code for the runeprint?</b><br />"
           "Right-click on the picture in the window, choose \"View Source\", and cut and paste "
           "the part where the image is.</p>"
           "<p><b>4. How do I save the runeprint?</b><br />"
           "Click File-&gt;Save and choose a file name and a file type. PNG is recommended.</p>"
           "<p><b>5. How do I see the ASCII version?</b><br />"
           "Click Effects-&gt;ASCII output to switch between the views.</p>"));
}

void RuneprintConverter::about()
{
    // Makes a file URL from the README's local path so that the link in the page can point to it.
    const QString readme = QUrl::fromLocalFile(ApplicationIdentity::readme()).toString();
    // %2 is the program's README: the project has no web site, and the README is where its
    // description lives.
    const QString page =
        tr("The <b>RUNEPRINT Converter</b> is currently under development<br />and will likely "
           "do nothing when you hit the Convert button, <br />but bear with me.</p><p>Version: "
           "%1<br />Made by Brimble<br /><a href=\"%2\">Read me (installed with the "
           "program)</a></p>")
            .arg(QCoreApplication::applicationVersion(), readme.toHtmlEscaped());
    // The page is read as rich text, which makes the bold name, the line breaks and the README
    // link show as markup.
    QMessageBox::about(this, tr("About RUNEPRINT Converter"), page);
}
