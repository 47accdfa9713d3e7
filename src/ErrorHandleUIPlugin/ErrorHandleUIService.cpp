#include "ErrorHandleUIService.h"

#include "Change.h"
#include "CommonUtils.h"
#include "DialogUseWatch.h"
#include "ErrorDialogAssist.h"
#include "ErrorHandleTrace.h"
#include "ExtendDialog.h"
#include "GuiThread.h"
#include "HighDpiCompat.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPixmapCache>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QXmlStreamReader>

#include <algorithm>
#include <climits>
#include <cstring>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <sys/stat.h>
#endif

namespace Trace = ErrorHandleTrace;

namespace {

const char kContext[] = "ErrorHandleUIPlugin";
const char kPluginName[] = "ErrorHandleUIPlugin";
const char kDialupDialogName[] = "DialupUIPlugin_dialogDialupMsg";

constexpr int kCloseTimerMs = 500;
constexpr int kMaxCloseTries = 2; // stop once the count is greater
constexpr int kDialogWidth = 385;
constexpr int kDialogHeight = 156;
constexpr int kIconSize = 48;
// Characters of the message the dialog shows (label, tool tip, copy, screen
// reader): more than its label and a screen-wide tip can hold. Laying out a
// megabyte of wrapped text would take seconds.
constexpr int kMaxShownChars = 2000;
// Longest message still looked up as a translation key: catalog keys are
// short, while hashing and converting a text of megabytes for a lookup that
// cannot succeed took most of the time to show it.
constexpr int kMaxKeyChars = 64 * 1024;
// Marks the dialogs of this plugin, so that none is taken as a host window.
const char kDialogMark[] = "errorHandleDialog";
// The error code a dialog shows, which its Diagnose button starts the tool with.
const char kDialogCode[] = "errorHandleCode";

// `text` cut to `max` characters with an ellipsis, never inside a surrogate
// pair.
QString boundedText(const QString& text, int max)
{
    if (text.size() <= max)
        return text;
    int length = max - 1;
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length) + QChar(0x2026);
}

bool isErrorDialog(const QWidget* widget)
{
    return widget && widget->property(kDialogMark).toBool();
}

// The widget to build a dialog in for `parent`: a dialog of ours, or a widget
// inside one, is being closed or will be, and would take the new dialog with
// it; its own parent window is taken instead.
QWidget* hostParent(QWidget* parent)
{
    QWidget* widget = parent;
    while (widget && isErrorDialog(widget->window()))
        widget = widget->window()->parentWidget();
    return widget;
}

QString pluginDataFile(const char* fileName)
{
    return CommonUtils::GetPluginLibraryPath() + QStringLiteral("/plugins/")
        + QLatin1String(kPluginName) + QLatin1Char('/') + QLatin1String(fileName);
}

// Larger than any icon has reason to be: a header claiming more would have
// the decoder allocate gigabytes for a file of a few kilobytes.
constexpr int kMaxIconSourceSide = 1024;

// The image of `file` fitted into `side` x `side` pixels keeping its
// aspect, or null. PNG is asked first and alone: letting the reader guess
// loads every image-format plugin of the system, a tenth of the first dialog
// of a process. Other formats still load.
QImage readIcon(QFile* file, int side)
{
    QImageReader png(file, "png");
    png.setAutoDetectImageFormat(false);
    QImageReader any(file);
    QImageReader& reader = png.canRead() ? png : any;
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxIconSourceSide || size.height() > kMaxIconSourceSide)
        return QImage();
    const QSize fitted = size.scaled(side, side, Qt::KeepAspectRatio);
    if (fitted.width() < size.width()) {
        // Shrunk while decoding, a row at a time: no full-size copy, and
        // none of the threads Qt starts to convert a large image.
        reader.setScaledSize(fitted);
        return reader.read();
    }
    return reader.read().scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// When `info` was last written, in milliseconds since the epoch. Read from
// the file system as it is: QFileInfo's lastModified() goes through the
// local time zone and back (a time-zone check and two conversions on every
// show), and is asked only where the system call fails (a path longer than
// Windows takes without its long-path form, say).
qint64 modifiedMSecs(const QFileInfo& info)
{
    const QString path = info.absoluteFilePath();
#ifdef Q_OS_WIN
    WIN32_FILE_ATTRIBUTE_DATA data;
    const QString native = QDir::toNativeSeparators(path);
    if (!GetFileAttributesExW(
            reinterpret_cast<const wchar_t*>(native.utf16()), GetFileExInfoStandard, &data))
        return info.lastModified().toMSecsSinceEpoch();
    // 100 ns steps since 1601.
    const quint64 ticks
        = (quint64(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    return qint64(ticks / 10000) - Q_INT64_C(11644473600000);
#else
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return info.lastModified().toMSecsSinceEpoch();
    return qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
#endif
}

// The icon `path` as laid out at `logicalSide` and `dpr`; null when the file
// gives no image. Kept for the same file (path, time, size) and density.
// Only a regular file is opened: a FIFO or a device would block the GUI
// thread in open().
QPixmap warningPixmap(const QString& path, int logicalSide, qreal dpr)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return QPixmap();
    // The density by its bits: exact, and no floating-point formatting (and
    // its library) on the first show of a process.
    quint64 dprBits = 0;
    static_assert(sizeof dprBits == sizeof dpr, "qreal is a double");
    std::memcpy(&dprBits, &dpr, sizeof dprBits);
    const QString key = QStringLiteral("ErrorHandleUIPlugin:%1:%2:%3:%4:%5")
                            .arg(info.absoluteFilePath())
                            .arg(modifiedMSecs(info))
                            .arg(info.size())
                            .arg(logicalSide)
                            .arg(dprBits, 0, 16);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QPixmap();
    QImage image = readIcon(&file, qRound(logicalSide * dpr));
    if (image.isNull())
        return QPixmap();
    pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(dpr);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

// The framed dialogs are laid out in pixels for 96 DPI. Without Qt's own
// high-DPI scaling a pixel is a device pixel while the point-size fonts grow
// with the logical DPI (120 at 125 %, 144 at 150 %), so the fixed sizes must
// grow with them. With Qt's scaling on, Qt scales everything itself.
qreal dpiScale(const QWidget* widget)
{
    if (qtScalesWindows() || !qFuzzyCompare(widget->devicePixelRatioF(), 1.0))
        return 1.0;
    return widget->logicalDpiY() / 96.0;
}

int scaled(int pixels, qreal scale)
{
    return qRound(pixels * scale);
}

} // namespace

// Marks a service operation on the stack. The host's slots and event filters
// run inside close(), show() and hide() and may release the service there; the
// release then takes effect when the outermost operation returns.
class ErrorHandleUIService::Busy
{
public:
    explicit Busy(ErrorHandleUIService* service)
        : m_pService(service)
    {
        ++m_pService->m_nBusy;
    }
    ~Busy()
    {
        if (--m_pService->m_nBusy == 0 && m_pService->m_bReleased)
            delete m_pService;
    }
    Q_DISABLE_COPY(Busy)

private:
    ErrorHandleUIService* m_pService;
};

ErrorHandleUIService::DialogPointer& ErrorHandleUIService::DialogPointer::operator=(
    ExtendDialog* dialog)
{
    m_pObject = dialog;
    return *this;
}

ErrorHandleUIService::DialogPointer::operator ExtendDialog*() const
{
    // The meta-object call is valid in every stage of destruction; it tells a
    // whole dialog from what is left of one.
    return qobject_cast<ExtendDialog*>(m_pObject.data());
}

ErrorHandleUIService* ErrorHandleUIService::s_pInstance = nullptr;
int ErrorHandleUIService::s_nCloseTries = 0;

namespace {

// Guards s_pInstance: workers may ask for the service at the same moment.
// Held while one is made, which runs no host code.
std::mutex s_instanceLock;

} // namespace

ErrorHandleUIService* ErrorHandleUIService::getInstance()
{
    const std::lock_guard<std::mutex> locker(s_instanceLock);
    if (!s_pInstance) {
        // Nothing may escape into the host.
        try {
            s_pInstance = new ErrorHandleUIService;
        } catch (...) {
            s_pInstance = nullptr;
        }
        // Made for the GUI thread whoever asks first: its timer is started
        // there, and the dialogs' signals reach it there directly.
        const QCoreApplication* app = QCoreApplication::instance();
        if (s_pInstance && app && s_pInstance->thread() != app->thread())
            s_pInstance->moveToThread(app->thread());
    }
    return s_pInstance;
}

bool ErrorHandleUIService::destroyInstance()
{
    // Deleting the service stops its timer and takes its helpers off the
    // dialogs: outside the GUI thread it stays for a later release.
    if (!GuiThread::isCurrent()) {
        Trace::exitWith("destroyInstance", GuiThread::kRefused);
        return false;
    }
    ErrorHandleUIService* pService = nullptr;
    {
        const std::lock_guard<std::mutex> locker(s_instanceLock);
        std::swap(pService, s_pInstance);
    }
    // Outside the lock: the release runs host code (destroyed() handlers).
    if (pService)
        pService->release();
    return true;
}

void ErrorHandleUIService::release()
{
    if (m_bReleased)
        return;
    m_bReleased = true;
    m_pCloseTimer->stop();
    detachDialogs();
    if (m_nBusy == 0)
        delete this;
}

// A dialog outlives the service and may outlive the plugin library: it keeps
// no connection to the service, and its helpers, children of the service, go
// with it. It stays a plain dialog the user can close.
void ErrorHandleUIService::detachDialogs()
{
    const QList<ErrorDialogAssist*> helpers
        = findChildren<ErrorDialogAssist*>(QString(), Qt::FindDirectChildrenOnly);
    for (const DialogPointer& dialog : qAsConst(m_dialogs)) {
        ExtendDialog* pDialog = dialog;
        if (!pDialog)
            continue;
        disconnect(pDialog, nullptr, this, nullptr);
        for (QPushButton* pButton : pDialog->findChildren<QPushButton*>())
            disconnect(pButton, nullptr, this, nullptr);
        for (ErrorDialogAssist* helper : helpers) {
            if (helper->dialog() == pDialog)
                helper->leaveToUser();
        }
    }
}

ErrorHandleUIService::ErrorHandleUIService()
    : QObject(nullptr)
    , m_pCloseTimer(new QTimer(this))
{
    connect(m_pCloseTimer, SIGNAL(timeout()), this, SLOT(slotCloseDialog()));
}

ErrorHandleUIService::~ErrorHandleUIService()
{
    // Again: a dialog may have been made while a release waited.
    detachDialogs();
    // The host's window owns the dialog, and a shown one stays for the user to
    // close. A hidden one could never be shown or closed again by anyone.
    if (m_pMainDialog && m_pMainDialog->isHidden())
        m_pMainDialog->deleteLater();
}

bool ErrorHandleUIService::init()
{
    return true;
}

void ErrorHandleUIService::setParam(int value)
{
    Q_UNUSED(value)
}

bool ErrorHandleUIService::checkValid(int errorCode, const QString& message)
{
    Trace::enter("checkValid");
    if (errorCode != 0) {
        // The message it replaces is let go outside the lock: it may be large.
        QString previous = message;
        {
            const std::lock_guard<std::mutex> locker(m_recordLock);
            m_nErrorCode = errorCode;
            m_strErrorMsg.swap(previous);
            ++m_nRecordSerial;
        }
        return true;
    }
    Trace::exit("checkValid");
    return false;
}

ErrorHandleUIService::Record ErrorHandleUIService::record() const
{
    const std::lock_guard<std::mutex> locker(m_recordLock);
    return {m_nErrorCode, m_strErrorMsg, m_nRecordSerial};
}

void ErrorHandleUIService::translateRecord(quint64 serial, const QString& translated)
{
    QString previous = translated;
    {
        const std::lock_guard<std::mutex> locker(m_recordLock);
        if (serial != m_nRecordSerial)
            return;
        m_strErrorMsg.swap(previous);
    }
}

bool ErrorHandleUIService::runNetTriage()
{
    // The dialog makes way for the tool, in the GUI thread only. Checked
    // before Busy: the count belongs to the GUI thread too.
    if (!GuiThread::isCurrent()) {
        Trace::enter("runNetTriage");
        Trace::exitWith("runNetTriage", GuiThread::kRefused);
        return false;
    }
    return startNetTriage(record().code);
}

// The tool started with `code`: the recorded one when the host asks, the one
// on the screen when the user presses Diagnose. GUI thread only.
bool ErrorHandleUIService::startNetTriage(int code)
{
    Busy busy(this);
    Trace::enter("runNetTriage");
    if (m_bReleased) {
        Trace::exit("runNetTriage");
        return false;
    }
    if (m_strTriagePath.isEmpty())
        m_strTriagePath = getNetTriagePath();

    // Only an absolute path to a file is started: a relative one would
    // depend on the host's working folder.
    const QFileInfo tool(m_strTriagePath);
    if (m_strTriagePath.isEmpty() || !tool.isAbsolute() || !tool.isFile()) {
        Trace::exitWith("runNetTriage", "file doesn't exist, exit");
        return false;
    }

    const QStringList arguments {QString::number(code)};
#ifdef Q_OS_WIN
    // Qt puts the program into the command line as given: the quotes keep a
    // path with blanks whole.
    const QString program = QLatin1Char('"') + m_strTriagePath + QLatin1Char('"');
#else
    // Started without a shell: the program is the file name itself.
    const QString program = m_strTriagePath;
#endif
    const bool bStarted = QProcess::startDetached(program, arguments);
    // The dialog makes way for the tool, not for a tool that never came up:
    // then it stays, and the user still has it.
    if (bStarted && m_pMainDialog) {
        const DialogUseWatch::Guard guard(DialogUseWatch::of(this, m_pMainDialog));
        m_pMainDialog->hide();
    }

    Trace::exit("runNetTriage");
    return bStarted;
}

QString ErrorHandleUIService::getNetTriagePath()
{
    Trace::enter("getNetTriagePath");
    const QString path = pluginDataFile("Config.xml");

    // Only a regular file: opening a FIFO or a device would block the GUI
    // thread, maybe for good. Anything else counts as missing.
    if (!QFileInfo(path).isFile()) {
        // The message handler decodes the format's arguments as UTF-8; local
        // 8-bit bytes would turn a non-ASCII path into replacement characters
        // wherever the code page is not UTF-8.
        Trace::logger().debug("File %s does not exist", qUtf8Printable(path));
        return QString();
    }

    QFile file(path);
    // Binary: the XML reader normalises line ends itself, while text mode
    // would drop every CR byte and so break a UTF-16 file.
    if (!file.open(QIODevice::ReadOnly)) {
        Trace::logger().debug() << "Error open file:" << path << ",exit";
        return QString();
    }

    const QString result = readNetTriagePath(&file);
    file.close();
    Trace::exit("getNetTriagePath");
    return result;
}

namespace {

// The longest path the system opens, in UTF-16 units: a longer text names
// no tool, so it is neither kept nor started.
#ifdef Q_OS_WIN
// What the wide file functions take.
constexpr int kMaxToolPathChars = 32767;
#else
// PATH_MAX counts the terminating null, and a unit takes at least a byte of
// a file name.
constexpr int kMaxToolPathChars = PATH_MAX - 1;
#endif
// Bytes of the element handed to the reader before it counts as too long:
// the reader keeps a text whole, however it is fed. Room for the longest
// path in character references ("&#xFFFF;"), even in UTF-32.
constexpr qint64 kMaxToolElementBytes = qint64(kMaxToolPathChars) * 8 * 4;
constexpr qint64 kConfigChunkBytes = 64 * 1024;

} // namespace

QString ErrorHandleUIService::readNetTriagePath(QIODevice* device)
{
    if (!device)
        return QString();

    // Fed in pieces rather than reading the device itself, so that what it
    // is given inside the element can be counted.
    QXmlStreamReader reader;
    QString result;
    bool inElement = false;
    qint64 elementBytes = 0; // from the first piece after the start tag
    for (;;) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::Invalid) {
            if (reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
                return QString();
            const QByteArray chunk = device->read(kConfigChunkBytes);
            if (chunk.isEmpty())
                return QString();
            if (inElement && (elementBytes += chunk.size()) > kMaxToolElementBytes)
                return QString();
            reader.addData(chunk);
            continue;
        }
        if (!inElement) {
            // A configuration file has no business declaring entities; refusing
            // the DTD keeps entity expansion and external references out.
            if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EndDocument)
                return QString();
            inElement = token == QXmlStreamReader::StartElement
                && reader.name() == QLatin1String("NetTriagePath");
            continue;
        }
        switch (token) {
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            if (result.size() + reader.text().size() > kMaxToolPathChars)
                return QString();
            result += reader.text();
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            break;
        case QXmlStreamReader::EndElement:
            return result;
        default:
            // What was read before the element went wrong is only part of a
            // path, and may name another file: start nothing rather than that.
            return QString();
        }
    }
}

bool ErrorHandleUIService::slotDiagnose()
{
    if (!GuiThread::isCurrent()) {
        Trace::exitWith("slotDiagnose", GuiThread::kRefused);
        return false;
    }
    // The dialog whose button was pressed; the host may replace or close it
    // from anything runNetTriage() sets off.
    // The host may release the service from there too: it lives on until
    // this returns, and does nothing more.
    Busy busy(this);
    // The dialog whose button was pressed: the tool is told the code the user
    // sees there, not one the host recorded since. Called by anything else,
    // the current dialog's; with no dialog, the recorded one.
    ExtendDialog* pPressed = nullptr;
    if (auto* pButton = qobject_cast<QWidget*>(sender()))
        pPressed = qobject_cast<ExtendDialog*>(pButton->window());
    const QPointer<ExtendDialog> pDialog(
        pPressed ? pPressed : static_cast<ExtendDialog*>(m_pMainDialog));
    const QVariant shownCode = pDialog ? pDialog->property(kDialogCode) : QVariant();
    const bool bStarted
        = shownCode.isValid() ? startNetTriage(shownCode.toInt()) : startNetTriage(record().code);
    if (bStarted || m_bReleased || !pDialog || !pDialog->isVisible())
        return bStarted;
    const auto assists = findChildren<ErrorDialogAssist*>(QString(), Qt::FindDirectChildrenOnly);
    for (ErrorDialogAssist* pAssist : assists) {
        if (pAssist->dialog() == pDialog)
            pAssist->showNotice(translate(QLatin1String("IDS_DIAGNOSE_FAILED")));
    }
    return bStarted;
}

void ErrorHandleUIService::slotDlgCloseEvent()
{
    Trace::enter("slotDlgCloseEvent");
    // The dialog is the GUI thread's to forget: a worker's call would race
    // with its use there.
    if (!GuiThread::isCurrent()) {
        Trace::exitWith("slotDlgCloseEvent", GuiThread::kRefusedVoid);
        return;
    }
    // An earlier dialog that closes late (its rejected() comes after a host
    // slot made a new one) must not make the service forget the new one.
    QObject* pSender = sender();
    if (!pSender || pSender == m_pMainDialog)
        m_pMainDialog = nullptr;
    Trace::exit("slotDlgCloseEvent");
}

bool ErrorHandleUIService::ShowWindow(QWidget* parent, const QRect& area)
{
    Q_UNUSED(area)
    // Showing a window from a worker can wait for the GUI thread, which may be
    // waiting for that worker.
    if (!GuiThread::isCurrent()) {
        Trace::enterShort("ShowWindow");
        Trace::exitWith("ShowWindow", GuiThread::kRefused);
        return false;
    }
    Busy busy(this);
    Trace::enterShort("ShowWindow");

    bool bResult = false;
    if (!parent)
        Trace::nullInput("ShowWindow");
    else if (!m_bReleased)
        bResult = showOver(parent);

    Trace::exit("ShowWindow");
    return bResult;
}

namespace {

// Closes `dialog`, which a new show replaces. Left to delete itself when the
// event loop next runs, replaced dialogs pile up under a host that shows
// report after report before it gets back there, and each one left makes every
// later show slower (window-modal blocking visits every window). So a dialog
// that nothing but the service has had since it was shown goes at once: no
// caller further down the stack can be inside it. One that the loop, the user
// or a host handler has reached, or that an outer call of the service is still
// working on, is left to the loop as before.
void closeReplaced(ExtendDialog* dialog, QObject* service)
{
    const QPointer<ExtendDialog> pDialog(dialog);
    const bool deletesOnClose = dialog->testAttribute(Qt::WA_DeleteOnClose);
    {
        const DialogUseWatch::Guard guard(DialogUseWatch::of(service, dialog));
        dialog->close();
    }
    // Qt takes the attribute away where it posts the deferred delete: taken by
    // this close, the dialog was to go anyway. One kept open stays.
    if (!pDialog || !deletesOnClose || pDialog->testAttribute(Qt::WA_DeleteOnClose)
        || !pDialog->isHidden())
        return;
    DialogUseWatch* pWatch = DialogUseWatch::of(service, pDialog);
    if (!pWatch || !pWatch->isUntouched())
        return;
    // Its helpers would wait for the loop as well; the watch is not on the
    // stack here, none of its filters is.
    for (ErrorDialogAssist* pHelper :
        service->findChildren<ErrorDialogAssist*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (pHelper->dialog() == pDialog)
            delete pHelper;
    }
    delete pWatch;
    // Deleted rather than sent its deferred delete: an event sent ahead of the
    // loop leaves its slot in Qt's queue until the loop runs, and every later
    // deletion walks the queue.
    delete pDialog.data();
}

} // namespace

// Every close(), show() and the creation itself may run host code: after each,
// a released service stops, and a dialog the host destroyed is not touched.
bool ErrorHandleUIService::showOver(QWidget* parent)
{
    QPointer<QWidget> pParent = hostParent(parent);
    if (!pParent)
        return false;

    if (m_pMainDialog) {
        const DialogPointer pPrevious = m_pMainDialog;
        closeReplaced(pPrevious, this);
        if (m_bReleased || !pParent)
            return false;
        // A host slot run by that close (or by the deletion) already put up a
        // dialog of its own: it stays the one dialog rather than being
        // replaced on the spot.
        if (m_pMainDialog && m_pMainDialog != pPrevious)
            return true;
    }

    createMainDialog(pParent);
    const DialogPointer pDialog = m_pMainDialog;
    if (m_bReleased || !pDialog)
        return false;

    m_pCloseTimer->start(kCloseTimerMs);
    {
        const DialogUseWatch::Guard guard(DialogUseWatch::of(this, pDialog));
        pDialog->show();
        if (!pDialog)
            return false;
        CommonUtils::MoveCentre(pDialog);
    }
    // What reaches it from now on is not the service's own doing.
    if (DialogUseWatch* pWatch = DialogUseWatch::of(this, pDialog))
        pWatch->start();
    return true;
}

bool ErrorHandleUIService::showWindowNoParent()
{
    ShowWindow(nullptr, QRect());
    return false;
}

void ErrorHandleUIService::Hide()
{
    if (!GuiThread::isCurrent()) {
        Trace::enterShort("Hide");
        Trace::exitWith("Hide", GuiThread::kRefusedVoid);
        return;
    }
    Busy busy(this);
    Trace::enterShort("Hide");
    if (!m_bReleased && m_pMainDialog) {
        const DialogUseWatch::Guard guard(DialogUseWatch::of(this, m_pMainDialog));
        m_pMainDialog->hide();
    }
    Trace::exit("Hide");
}

bool ErrorHandleUIService::createMainDialog(QWidget* parent)
{
    Busy busy(this);
    Trace::enter("createMainDialog");

    m_pMainDialog = new ExtendDialog(parent, Qt::WindowCloseButtonHint, WIDGET_TYPE_MESSAGE);
    // Before anything else connects to the dialog: its slots come first.
    new DialogUseWatch(this, m_pMainDialog);
    m_pMainDialog->setProperty(kDialogMark, true);
    m_dialogs.erase(std::remove_if(m_dialogs.begin(), m_dialogs.end(),
                        [](const DialogPointer& dialog) { return !dialog; }),
        m_dialogs.end());
    m_dialogs.append(m_pMainDialog);
    // Texts given to the dialog are never the library's own string literals:
    // a dialog left behind must stay readable once the library is unloaded.
    m_pMainDialog->setWindowTitle(translate(QLatin1String("IDS_TITLE_NAME")));
    m_pMainDialog->setAttribute(Qt::WA_DeleteOnClose);
    const qreal scale = dpiScale(m_pMainDialog);
    m_pMainDialog->setFixedSize(scaled(kDialogWidth, scale), scaled(kDialogHeight, scale));
    m_pMainDialog->setWindowModality(Qt::WindowModal);

    createMainFrame(m_pMainDialog);
    setLanguage();
    // The sizes are laid out for the 9-point UI font. A font with taller
    // lines (one set in pixels, a substitute with a large line spacing) would
    // squeeze the message and the code line out of sight: the dialog grows
    // to the height its layout needs for one line of each, and no further.
    // The width stays: a long message wraps, or is cut and offered whole.
    const int neededHeight = m_pMainDialog->minimumSizeHint().height();
    if (neededHeight > m_pMainDialog->height())
        m_pMainDialog->setFixedHeight(neededHeight);

    connect(m_pMainDialog, SIGNAL(dlgCloseEvent()), this, SLOT(slotDlgCloseEvent()));
    connect(m_pMainDialog, SIGNAL(rejected()), this, SLOT(slotDlgCloseEvent()));

    Trace::exit("createMainDialog");
    return true;
}

bool ErrorHandleUIService::createMainFrame(ExtendDialog* dialog)
{
    Trace::enter("createMainFrame");
    if (!dialog) {
        Trace::exitWith("createMainFrame", "exit(false)");
        return false;
    }

    // Made without a parent first: its accessible reading order has to be in
    // place before anything can ask for it.
    auto* pMainWidget = new QWidget;
    ErrorDialogAssist::readInLayoutOrder(pMainWidget);
    pMainWidget->setParent(dialog);
    m_pMainLayout = new QVBoxLayout;
    m_pGridLayout = new QGridLayout;
    m_pButtonLayout = new QHBoxLayout;
    // Creation order is the focus chain.
    m_pIconLabel = new QLabel(pMainWidget);
    m_pMessageLabel = new QLabel(pMainWidget);
    m_pErrorCodeLabel = new QLabel(pMainWidget);
    m_pCancelButton = new QPushButton(pMainWidget);
    m_pDiagnoseButton = new QPushButton(pMainWidget);

    dialog->AddMainWidget(pMainWidget);
    pMainWidget->setLayout(m_pMainLayout);
    m_pMainLayout->setContentsMargins(9, 9, 9, 9);
    m_pMainLayout->addLayout(m_pGridLayout);
    m_pMainLayout->addSpacing(3);
    m_pMainLayout->addLayout(m_pButtonLayout);

    m_pMessageLabel->setWordWrap(true);
    // The message comes from the host and may carry any text: never rich text.
    m_pMessageLabel->setTextFormat(Qt::PlainText);
    m_pMessageLabel->setAlignment(Qt::AlignLeft);
    m_pErrorCodeLabel->setAlignment(Qt::AlignLeft);
    // The texts can be marked with the mouse (see
    // ErrorDialogAssist::prepareSelection); the focus stays on Diagnose, so
    // Enter still runs it.
    for (QLabel* pLabel : {m_pMessageLabel, m_pErrorCodeLabel})
        pLabel->setFocusPolicy(Qt::NoFocus);
    m_pDiagnoseButton->setObjectName(QLatin1String("ErrorHandle_buttonDiagnose"));
    m_pDiagnoseButton->setDefault(true);
    m_pDiagnoseButton->setFocus(Qt::OtherFocusReason);
    m_pCancelButton->setObjectName(QLatin1String("ErrorHandle_buttonCancel"));

    // Rendered for the screen's pixel density, laid out at 48 x 48 (at 96 DPI).
    const qreal dpr = qMax<qreal>(1.0, dialog->devicePixelRatioF());
    const int iconSize = scaled(kIconSize, dpiScale(dialog));
    m_pIconLabel->setPixmap(warningPixmap(pluginDataFile("warning.png"), iconSize, dpr));
    m_pIconLabel->setFixedSize(iconSize, iconSize);
    m_pIconLabel->setAccessibleName(translate(QLatin1String("IDS_ICON_WARNING")));

    m_pGridLayout->setAlignment(Qt::AlignVCenter);
    m_pGridLayout->addWidget(m_pIconLabel, 0, 0, 2, 1);
    m_pGridLayout->setHorizontalSpacing(15);
    m_pGridLayout->addWidget(m_pMessageLabel, 0, 1, 1, 1);
    m_pGridLayout->addWidget(m_pErrorCodeLabel, 1, 1, 1, 1);
    m_pButtonLayout->setAlignment(Qt::AlignRight);
    m_pButtonLayout->addWidget(m_pDiagnoseButton);
    m_pButtonLayout->addWidget(m_pCancelButton);

    connect(m_pCancelButton, SIGNAL(clicked()), dialog, SLOT(close()));
    connect(m_pDiagnoseButton, SIGNAL(clicked()), this, SLOT(slotDiagnose()));

    // A child of the service: deleted with it, which takes its event filters
    // off the dialog.
    new ErrorDialogAssist(this, dialog, m_pMessageLabel, m_pErrorCodeLabel, m_pButtonLayout);

    Trace::exit("createMainFrame");
    return true;
}

void ErrorHandleUIService::setLanguage()
{
    Trace::enter("setLanguage");
    // The widget pointers belong to the dialog being built, and only to it.
    if (m_pMainDialog) {
        m_pCancelButton->setText(translate(QLatin1String("IDS_BUTTON_CANCEL")));
        m_pDiagnoseButton->setText(translate(QLatin1String("IDS_BUTTON_DIAGNOSE")));

        // One recorded pair, read whole: a worker may record the next
        // meanwhile, and the dialog shows this one.
        const Record shownRecord = record();
        QString message = shownRecord.message;
        const QString translated = message.size() <= kMaxKeyChars ? translate(message) : QString();
        if (!translated.isEmpty()) {
            message = translated;
            translateRecord(shownRecord.serial, translated);
        }
        // The record keeps the whole message; the dialog shows what fits.
        const QString shown = boundedText(message, kMaxShownChars);
        m_pMessageLabel->setText(shown);
        ErrorDialogAssist::prepareSelection(m_pMessageLabel);

        m_pMainDialog->setProperty(kDialogCode, shownRecord.code);
        const QString codeLine = translate(QLatin1String("IDS_ERROR_CODE")) + QLatin1Char(' ')
            + QString::number(shownRecord.code);
        m_pErrorCodeLabel->setText(codeLine);
        ErrorDialogAssist::prepareSelection(m_pErrorCodeLabel);
        m_pMainDialog->setAccessibleDescription(shown + QLatin1Char('\n') + codeLine);
    }
    Trace::exit("setLanguage");
}

QString ErrorHandleUIService::translate(const QString& key)
{
    return Change::tr(key, QLatin1String(kContext));
}

void ErrorHandleUIService::slotCloseDialog()
{
    // Left as it is, timer included: only the GUI thread may stop it.
    if (!GuiThread::isCurrent()) {
        Trace::enter("slotCloseDialog");
        Trace::exitWith("slotCloseDialog", GuiThread::kRefusedVoid);
        return;
    }
    Busy busy(this);
    Trace::enter("slotCloseDialog");
    if (m_bReleased || !m_pMainDialog) {
        m_pCloseTimer->stop();
        return;
    }

    const QPointer<QObject> pMainWindow = m_pMainDialog->parent();
    if (!pMainWindow) {
        Trace::exitWith("slotCloseDialog", "mainWindow is NULL exit");
        m_pCloseTimer->stop();
        return;
    }

    QPointer<QDialog> pDialog = pMainWindow->findChild<QDialog*>(QLatin1String(kDialupDialogName));
    if (!pDialog) {
        Trace::exitWith("slotCloseDialog", "pDialog is NULL exit");
        m_pCloseTimer->stop();
        return;
    }

    // The visible ones are what the user sees over the error dialog; an old
    // hidden one found first must not stand in for them.
    QList<QPointer<QDialog>> targets;
    for (QDialog* pCandidate :
        pMainWindow->findChildren<QDialog*>(QLatin1String(kDialupDialogName))) {
        if (pCandidate->isVisible())
            targets.append(pCandidate);
    }
    if (targets.isEmpty())
        targets.append(pDialog);

    // A dialog that deleted itself on the spot is as closed as a hidden one.
    bool bStillOpen = false;
    for (const QPointer<QDialog>& pTarget : qAsConst(targets)) {
        if (!pTarget)
            continue;
        pTarget->close(); // runs the host's close handling
        if (m_bReleased) {
            Trace::exit("slotCloseDialog");
            return;
        }
        if (pTarget && !pTarget->isHidden())
            bStillOpen = true;
    }
    if (!bStillOpen) {
        m_pCloseTimer->stop();
        s_nCloseTries = 0;
    } else if (++s_nCloseTries > kMaxCloseTries) {
        m_pCloseTimer->stop();
        s_nCloseTries = 0;
    }

    Trace::exit("slotCloseDialog");
}
