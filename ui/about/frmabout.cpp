#include "ui/about/frmabout.h"

#include <QIcon>
#include <QProcess>
#include <QWindow>

#include "platform/qt/qt_platform.h"
#include "rules/places.h"
#include "texts/about.h"
#include "texts/captions.h"
#include "ui/placement.h"
#include "ui/program_icon.h"

#ifndef POKORAN_CONTACT
#define POKORAN_CONTACT ""
#endif

namespace nk::ui {

using qt::toQ;

namespace {

QLabel* makeLabel(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

}  // namespace

frmAbout::frmAbout(Platform& platform, QWidget* owner)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      platform_(platform),
      owner_(owner) {
    setAttribute(Qt::WA_DeleteOnClose);
    startProgram = [](const QString& program) { return QProcess::startDetached(program, {}); };
    if (owner) {
        // Kept above its owner and out of the task bar, without being its child.
        setFont(owner->font());
        winId();
        if (QWindow* w = windowHandle()) w->setTransientParent(owner->window()->windowHandle());
        connect(owner, &QObject::destroyed, this, &QObject::deleteLater);
    }

    picIcon = new QLabel(this);
    lblTitle = makeLabel(this);
    lblVersion = makeLabel(this);
    lblDescription = makeLabel(this);
    blackText();
    windowFace();
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(toQ(captionOf("cmdSysInfo")), this);
    cmdSysInfo->setAutoDefault(true);  // Return presses it while it has the focus
    const std::pair<QWidget*, const char*> places[] = {
        {picIcon, "picIcon"},       {lblTitle, "lblTitle"},
        {lblVersion, "lblVersion"}, {lblDescription, "lblDescription"},
        {cmdOK, "cmdOK"},           {cmdSysInfo, "cmdSysInfo"}};
    for (const auto& [w, name] : places) w->setObjectName(QString::fromLatin1(name));

    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
    // OK, Return, Escape and the close box all end in finished().
    connect(this, &QDialog::finished, this, &frmAbout::Form_Unload);
    Form_Load();
    placeControls();
    // Grown as a whole when a caption does not fit (ui/caption_fit.h).
    const qreal scale =
        neededCaptionScale(this, {lblTitle, lblVersion, lblDescription, cmdOK, cmdSysInfo});
    if (scale != captionScale(this)) {
        setCaptionScale(this, scale);
        placeControls();
    }
}

// The title and the description are black, as designed, on a light window; a
// dark theme keeps its own text colour, which black would vanish into.
void frmAbout::blackText() {
    // lightness() runs from 0 to 255 and is split in the middle: a window of 240 gets black text,
    // one of 40 does not.
    const bool light = palette().color(QPalette::Window).lightness() >= 128;
    for (QLabel* l : {lblTitle, lblDescription}) {
        // Starting from the dialog's palette each time drops a black set earlier, once the theme
        // turns dark.
        QPalette p = palette();
        if (light) p.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(p);
    }
}

// "ﾊﾞｰｼﾞｮﾝ 1.3.0" begins with half-width kana. When the window's face has
// none (a Latin desktop font named by an alias such as "Sans Serif"), the
// toolkit draws the whole run, the number too, in the face it found the kana
// in. Named by the face the window really uses, the number stays in it.
void frmAbout::windowFace() {
    QFont f = font();
    const QString face = QFontInfo(f).family();
    if (f.families().value(0) == face) return lblVersion->setFont(f);
    f.setFamilies(QStringList{face} + f.families());
    lblVersion->setFont(f);
}

void frmAbout::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) blackText();
    if (event->type() == QEvent::FontChange && lblVersion) windowFace();
}

void frmAbout::placeControls() {
    setFixedSize(designed(this, kAboutPlaces, "frmAbout").size());
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblTitle, lblVersion, lblDescription, cmdOK, cmdSysInfo})
        w->setGeometry(designed(this, kAboutPlaces, w->objectName().toStdString()));
    picIcon->move(designed(this, kAboutPlaces, "picIcon").topLeft());
    // Grows with its text, from its designed width.
    lblDescription->resize(lblDescription->width(),
                           std::max(lblDescription->sizeHint().height(),
                                    designed(this, kAboutPlaces, "lblDescription").height()));
}

frmAbout::~frmAbout() { Form_Unload(); }

void frmAbout::Form_Load() {
    const BuildSettings& s = platform_.settings();
    const QIcon icon = programIcon();
    // The size is in logical pixels; at a device ratio of 2 this asks for 64 by 64 real ones,
    // which keeps the picture sharp.
    picIcon->setPixmap(icon.pixmap(QSize(32, 32), devicePixelRatioF()));
    picIcon->adjustSize();  // sizes itself to its picture
    picIcon->setAccessibleName(toQ(s.title) + QStringLiteral("のアイコン"));
    setWindowIcon(icon);
    setWindowTitle(toQ(aboutCaption(s)));
    lblVersion->setText(toQ(versionLabel(s)));
    lblTitle->setText(toQ(s.title));
    QFont big = lblTitle->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    lblTitle->setFont(big);

    lblDescription->setText(toQ(aboutDescription(fromUtf8(POKORAN_CONTACT))));
    cmdOK->raise();
    cmdSysInfo->raise();
}

void frmAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A later show must not pull the box back from where the user has moved it.
    if (placed_ || !owner_) return;
    placed_ = true;
    centreAt(this, owner_->window()->frameGeometry().center());
}

void frmAbout::cmdOK_Click() { accept(); }

void frmAbout::cmdSysInfo_Click() {
    // An empty startProgram counts as a failed start; calling it would throw.
    startSystemInfo(platform_,
                    [this](const Text& path) { return startProgram && startProgram(toQ(path)); });
}

// Runs at finished() and again in the destructor, which covers a box destroyed without being
// closed. Enabling twice changes nothing, and owner_ is null once the owner is gone.
void frmAbout::Form_Unload() {
    if (owner_) owner_->setEnabled(true);
}

}  // namespace nk::ui
