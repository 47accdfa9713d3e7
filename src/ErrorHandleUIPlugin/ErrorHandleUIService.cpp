// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#include "ErrorHandleUIService.h"

#include "BoundedText.h"
#include "Change.h"
#include "CommonUtils.h"
#include "DialogUseWatch.h"
#include "DialupCloser.h"
#include "ErrorDialogAssist.h"
#include "ErrorDialogFrame.h"
#include "ErrorHandleTrace.h"
#include "ExtendDialog.h"
#include "GuiThread.h"
#include "ShownDialog.h"
#include "TriageConfig.h"
#include "TriageLaunch.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

#include <mutex>
#include <utility>

namespace Trace = ErrorHandleTrace;

namespace {

const char kContext[] = "ErrorHandleUIPlugin";
const char kPluginName[] = "ErrorHandleUIPlugin";

constexpr int kCloseTimerMs = 500;

// The dialog whose button sent the signal being handled; null when the call
// came from anything else.
ExtendDialog* pressedDialog(QObject* sender)
{
    auto* pButton = qobject_cast<QWidget*>(sender);
    return pButton ? qobject_cast<ExtendDialog*>(pButton->window()) : nullptr;
}

DialogUseWatch* useWatch(const ShownDialog* shown)
{
    return shown ? shown->useWatch() : nullptr;
}

QString pluginDataFile(const char* fileName)
{
    return CommonUtils::GetPluginLibraryPath() + QStringLiteral("/plugins/")
        + QLatin1String(kPluginName) + QLatin1Char('/') + QLatin1String(fileName);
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
        m_pService->m_operations.enter();
    }
    ~Busy()
    {
        if (m_pService->m_operations.leave())
            delete m_pService;
    }
    Q_DISABLE_COPY(Busy)

private:
    ErrorHandleUIService* m_pService;
};

ErrorHandleUIService* ErrorHandleUIService::s_pInstance = nullptr;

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
    if (GuiThread::refuse("destroyInstance", GuiThread::Returns::Result))
        return false;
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

// A dialog outlives the service and may outlive the plugin library: it keeps
// no connection to the service, and its ShownDialog, a child of the service,
// goes with it. It stays a plain dialog the user can close.
void ErrorHandleUIService::release()
{
    if (m_operations.released())
        return;
    const bool bNow = m_operations.release();
    m_pCloseTimer->stop();
    ShownDialog::leaveAllToUser(this);
    if (bNow)
        delete this;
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
    ShownDialog::leaveAllToUser(this);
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
        m_record.set(errorCode, message);
        return true;
    }
    Trace::exit("checkValid");
    return false;
}

bool ErrorHandleUIService::runNetTriage()
{
    // The dialog makes way for the tool, in the GUI thread only. Checked
    // before Busy: the count belongs to the GUI thread too.
    if (GuiThread::refuse("runNetTriage", GuiThread::Returns::Result, GuiThread::Enter::Line))
        return false;
    return startNetTriage(m_record.code());
}

// The tool started with `code`: the recorded one when the host asks, the one
// on the screen when the user presses Diagnose. GUI thread only.
bool ErrorHandleUIService::startNetTriage(int code)
{
    Busy busy(this);
    Trace::enter("runNetTriage");
    if (m_operations.released()) {
        Trace::exit("runNetTriage");
        return false;
    }
    if (m_strTriagePath.isEmpty())
        m_strTriagePath = getNetTriagePath();

    if (!TriageLaunch::isStartable(m_strTriagePath)) {
        Trace::exitWith("runNetTriage", "file doesn't exist, exit");
        return false;
    }

    const bool bStarted = TriageLaunch::start(m_strTriagePath, code);
    // The dialog makes way for the tool, not for a tool that never came up:
    // then it stays, and the user still has it.
    if (bStarted && m_pMainDialog) {
        const DialogUseWatch::Guard guard(useWatch(ShownDialog::of(this, m_pMainDialog)));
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

    const QString result = TriageConfig::readNetTriagePath(&file);
    file.close();
    Trace::exit("getNetTriagePath");
    return result;
}

bool ErrorHandleUIService::slotDiagnose()
{
    if (GuiThread::refuse("slotDiagnose", GuiThread::Returns::Result))
        return false;
    // The host may replace or close the dialog from anything the tool's start
    // sets off, and release the service: it lives on until this returns, and
    // does nothing more.
    Busy busy(this);
    // The dialog whose button was pressed: the tool is told the code the user
    // sees there, not one the host recorded since. Called by anything else,
    // the current dialog's; with no dialog, the recorded one.
    // A press that comes late (queued input, a host's click()) finds the
    // dialog hidden once the tool has started, rejected or replaced, and must
    // not start it again.
    ExtendDialog* pPressed = pressedDialog(sender());
    if (pPressed && (pPressed != m_pMainDialog || !pPressed->isVisible()))
        return false;
    const QPointer<ExtendDialog> pDialog(
        pPressed ? pPressed : static_cast<ExtendDialog*>(m_pMainDialog));
    const QPointer<ShownDialog> pShown(ShownDialog::of(this, pDialog));
    const bool bStarted
        = startNetTriage(pShown && pShown->showsError() ? pShown->code() : m_record.code());
    if (bStarted || m_operations.released() || !pDialog || !pDialog->isVisible() || !pShown)
        return bStarted;
    if (ErrorDialogAssist* pAssist = pShown->assist())
        pAssist->showNotice(translate(QLatin1String("IDS_DIAGNOSE_FAILED")));
    return bStarted;
}

void ErrorHandleUIService::slotDlgCloseEvent()
{
    Trace::enter("slotDlgCloseEvent");
    // The dialog is the GUI thread's to forget: a worker's call would race
    // with its use there.
    if (GuiThread::refuse("slotDlgCloseEvent", GuiThread::Returns::Nothing))
        return;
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
    if (GuiThread::refuse("ShowWindow", GuiThread::Returns::Result, GuiThread::Enter::Short))
        return false;
    Busy busy(this);
    Trace::enterShort("ShowWindow");

    bool bResult = false;
    if (!parent)
        Trace::nullInput("ShowWindow");
    else if (!m_operations.released())
        bResult = showOver(parent);

    Trace::exit("ShowWindow");
    return bResult;
}

// Every close(), show() and the creation itself may run host code: after each,
// a released service stops, and a dialog the host destroyed is not touched.
bool ErrorHandleUIService::showOver(QWidget* parent)
{
    QPointer<QWidget> pParent = ShownDialog::hostParent(parent);
    if (!pParent)
        return false;

    if (m_pMainDialog) {
        const DialogPointer pPrevious = m_pMainDialog;
        if (ShownDialog* pShown = ShownDialog::of(this, pPrevious))
            pShown->closeReplaced();
        else
            pPrevious->close();
        if (m_operations.released() || !pParent)
            return false;
        // A host slot run by that close (or by the deletion) already put up a
        // dialog of its own: it stays the one dialog rather than being
        // replaced on the spot.
        if (m_pMainDialog && m_pMainDialog != pPrevious)
            return true;
    }

    createMainDialog(pParent);
    const DialogPointer pDialog = m_pMainDialog;
    if (m_operations.released() || !pDialog)
        return false;

    m_pCloseTimer->start(kCloseTimerMs);
    const QPointer<ShownDialog> pShown(ShownDialog::of(this, pDialog));
    {
        const DialogUseWatch::Guard guard(useWatch(pShown));
        pDialog->show();
        if (!pDialog)
            return false;
        CommonUtils::MoveCentre(pDialog);
    }
    // What reaches it from now on is not the service's own doing.
    if (DialogUseWatch* pWatch = useWatch(pShown))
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
    if (GuiThread::refuse("Hide", GuiThread::Returns::Nothing, GuiThread::Enter::Short))
        return;
    Busy busy(this);
    Trace::enterShort("Hide");
    if (!m_operations.released() && m_pMainDialog) {
        const DialogUseWatch::Guard guard(useWatch(ShownDialog::of(this, m_pMainDialog)));
        m_pMainDialog->hide();
    }
    Trace::exit("Hide");
}

bool ErrorHandleUIService::createMainDialog(QWidget* parent)
{
    Busy busy(this);
    Trace::enter("createMainDialog");

    m_pMainDialog = new ExtendDialog(parent, Qt::WindowCloseButtonHint, WIDGET_TYPE_MESSAGE);
    // Before anything else connects to the dialog: its use watch's slots
    // come first.
    auto* pShown = new ShownDialog(this, m_pMainDialog);
    ShownDialog::markAsOurs(m_pMainDialog);
    // Texts given to the dialog are never the library's own string literals:
    // a dialog left behind must stay readable once the library is unloaded.
    m_pMainDialog->setWindowTitle(translate(QLatin1String("IDS_TITLE_NAME")));
    m_pMainDialog->setAttribute(Qt::WA_DeleteOnClose);
    pShown->fixSize();
    m_pMainDialog->setWindowModality(Qt::WindowModal);

    createMainFrame(m_pMainDialog);
    setLanguage();
    pShown->fitHeight();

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

    const QString iconPath = pluginDataFile("warning.png");
    const ErrorDialogFrame::Widgets widgets
        = ErrorDialogFrame::build(dialog, iconPath, translate(QLatin1String("IDS_ICON_WARNING")));
    m_pIconLabel = widgets.iconLabel;
    m_pMessageLabel = widgets.messageLabel;
    m_pErrorCodeLabel = widgets.errorCodeLabel;
    m_pCancelButton = widgets.cancelButton;
    m_pDiagnoseButton = widgets.diagnoseButton;
    m_pGridLayout = widgets.gridLayout;
    m_pButtonLayout = widgets.buttonLayout;
    m_pMainLayout = widgets.mainLayout;

    connect(m_pCancelButton, SIGNAL(clicked()), dialog, SLOT(close()));
    connect(m_pDiagnoseButton, SIGNAL(clicked()), this, SLOT(slotDiagnose()));

    // A dialog the service did not make gets its object here.
    ShownDialog* pShown = ShownDialog::of(this, dialog);
    if (!pShown)
        pShown = new ShownDialog(this, dialog);
    pShown->setBody(widgets, iconPath);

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

        // Texts beyond a catalog key's length are not looked up.
        const ErrorRecord::Shown error = m_record.translateForShow([this](const QString& text) {
            return text.size() <= BoundedText::kMaxKeyChars ? translate(text) : QString();
        });
        // The record keeps the whole message; the dialog shows what fits.
        const QString shown = BoundedText::cut(error.message, BoundedText::kMaxShownChars);
        m_pMessageLabel->setText(shown);
        ErrorDialogAssist::prepareSelection(m_pMessageLabel);

        if (ShownDialog* pShown = ShownDialog::of(this, m_pMainDialog))
            pShown->setError(error.code, error.message);
        const QString codeLine = translate(QLatin1String("IDS_ERROR_CODE")) + QLatin1Char(' ')
            + QString::number(error.code);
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
    if (GuiThread::refuse("slotCloseDialog", GuiThread::Returns::Nothing, GuiThread::Enter::Line))
        return;
    Busy busy(this);
    Trace::enter("slotCloseDialog");
    if (m_operations.released() || !m_pMainDialog) {
        m_pCloseTimer->stop();
        return;
    }

    // A release from the host's close handling ends the work here.
    const DialupCloser::Result result = DialupCloser::closeBelow(
        m_pMainDialog->parent(), [this] { return m_operations.released(); });
    if (result == DialupCloser::Result::NoWindow)
        Trace::exitWith("slotCloseDialog", "mainWindow is NULL exit");
    else if (result == DialupCloser::Result::NoDialog)
        Trace::exitWith("slotCloseDialog", "pDialog is NULL exit");
    else
        Trace::exit("slotCloseDialog");
    if (!DialupCloser::triesAgain(result))
        m_pCloseTimer->stop();
}
