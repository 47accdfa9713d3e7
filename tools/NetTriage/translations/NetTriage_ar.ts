<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar" sourcelanguage="en">
<context>
    <name>NetTriage</name>
    <message>
        <source>Explains a connection error code.</source>
        <translation>يشرح رمز خطأ في الاتصال.</translation>
    </message>
    <message>
        <source>Print the advice instead of showing a window.</source>
        <translation>اطبع الإرشادات بدلًا من عرض نافذة.</translation>
    </message>
    <message>
        <source>User-interface language as a BCP 47 name, e.g. en, de, ar.</source>
        <translation>لغة الواجهة باسم BCP 47، مثل en أو de أو ar.</translation>
    </message>
    <message>
        <source>The error code in decimal, e.g. 691 or -12.</source>
        <translation>رمز الخطأ بالنظام العشري، مثل 691 أو ‎-12.</translation>
    </message>
    <message>
        <source>expected exactly one argument, the error code (got %1); see --help</source>
        <translation>المتوقع وسيط واحد فقط هو رمز الخطأ (تم تمرير %1)؛ راجع ‎--help</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid error code; expected a 32-bit decimal integer</source>
        <translation>‏«%1» ليس رمز خطأ صالحًا؛ المتوقع عدد صحيح عشري من 32 بت</translation>
    </message>
    <message>
        <source>Connection diagnosis</source>
        <translation>تشخيص الاتصال</translation>
    </message>
    <message>
        <source>The connection to the remote server could not be established, or its ports are closed.</source>
        <translation>تعذّر إنشاء الاتصال بالخادم البعيد، أو أن منافذه مغلقة.</translation>
    </message>
    <message>
        <source>Check that the cable is firmly connected at both ends.</source>
        <translation>تحقق من أن الكابل موصول بإحكام من الطرفين.</translation>
    </message>
    <message>
        <source>Wait a few minutes, then try again; the server may be busy.</source>
        <translation>انتظر بضع دقائق ثم أعد المحاولة؛ فقد يكون الخادم مشغولًا.</translation>
    </message>
    <message>
        <source>If it keeps happening, ask your service provider whether the server is available.</source>
        <translation>إذا تكرر ذلك، فاسأل مزوّد الخدمة عما إذا كان الخادم متاحًا.</translation>
    </message>
    <message>
        <source>The modem or port is already in use by another connection.</source>
        <translation>المودم أو المنفذ مستخدم بالفعل من اتصال آخر.</translation>
    </message>
    <message>
        <source>Close the other connection and any program that uses the modem, such as fax software.</source>
        <translation>أغلق الاتصال الآخر وأي برنامج يستخدم المودم، مثل برامج الفاكس.</translation>
    </message>
    <message>
        <source>Wait a few seconds and try again.</source>
        <translation>انتظر بضع ثوانٍ ثم أعد المحاولة.</translation>
    </message>
    <message>
        <source>If the port stays busy, restart the computer.</source>
        <translation>إذا بقي المنفذ مشغولًا، فأعد تشغيل الحاسوب.</translation>
    </message>
    <message>
        <source>The modem or other connecting device reported an error.</source>
        <translation>أبلغ المودم أو جهاز اتصال آخر عن خطأ.</translation>
    </message>
    <message>
        <source>Check that the device is switched on and its cables are connected.</source>
        <translation>تحقق من أن الجهاز قيد التشغيل وأن كابلاته موصولة.</translation>
    </message>
    <message>
        <source>Switch the device off and on again, wait until it is ready, then try again.</source>
        <translation>أطفئ الجهاز ثم شغّله، وانتظر حتى يصبح جاهزًا، ثم أعد المحاولة.</translation>
    </message>
    <message>
        <source>Check that the device driver is installed and working.</source>
        <translation>تحقق من أن برنامج تشغيل الجهاز مثبت ويعمل.</translation>
    </message>
    <message>
        <source>The remote computer did not answer.</source>
        <translation>لم يستجب الحاسوب البعيد.</translation>
    </message>
    <message>
        <source>Check that the phone line or cable is connected.</source>
        <translation>تحقق من توصيل خط الهاتف أو الكابل.</translation>
    </message>
    <message>
        <source>Check the number you dial, including any prefix for an outside line.</source>
        <translation>تحقق من الرقم الذي تطلبه، بما في ذلك أي بادئة للخط الخارجي.</translation>
    </message>
    <message>
        <source>Try again later; the remote side may be down or overloaded.</source>
        <translation>أعد المحاولة لاحقًا؛ فقد يكون الطرف البعيد متوقفًا أو مثقلًا.</translation>
    </message>
    <message>
        <source>The user name or password was not accepted by the remote server.</source>
        <translation>لم يقبل الخادم البعيد اسم المستخدم أو كلمة المرور.</translation>
    </message>
    <message>
        <source>Check the user name and the password; both may be case sensitive.</source>
        <translation>تحقق من اسم المستخدم وكلمة المرور؛ فقد يميّز كلاهما بين الأحرف الكبيرة والصغيرة.</translation>
    </message>
    <message>
        <source>Make sure Caps Lock is off, then try again.</source>
        <translation>تأكد من إيقاف مفتاح Caps Lock، ثم أعد المحاولة.</translation>
    </message>
    <message>
        <source>Ask your service provider whether your account is active.</source>
        <translation>اسأل مزوّد الخدمة عما إذا كان حسابك نشطًا.</translation>
    </message>
    <message>
        <source>The remote computer did not respond in time while the connection was being set up.</source>
        <translation>لم يستجب الحاسوب البعيد في الوقت المناسب أثناء إعداد الاتصال.</translation>
    </message>
    <message>
        <source>Wait a moment and try again.</source>
        <translation>انتظر لحظة ثم أعد المحاولة.</translation>
    </message>
    <message>
        <source>A noisy line can cause this; try again later.</source>
        <translation>قد يسبب ذلك خط كثير التشويش؛ أعد المحاولة لاحقًا.</translation>
    </message>
    <message>
        <source>If it keeps happening, contact your service provider.</source>
        <translation>إذا تكرر ذلك، فاتصل بمزوّد الخدمة.</translation>
    </message>
    <message>
        <source>The destination cannot be reached.</source>
        <translation>تعذّر الوصول إلى الوجهة.</translation>
    </message>
    <message>
        <source>Check that the network adapter is enabled.</source>
        <translation>تحقق من تمكين محوّل الشبكة.</translation>
    </message>
    <message>
        <source>Check the network cable or the wireless connection.</source>
        <translation>تحقق من كابل الشبكة أو الاتصال اللاسلكي.</translation>
    </message>
    <message>
        <source>Disable and re-enable the adapter, then try again.</source>
        <translation>عطّل المحوّل ثم مكّنه من جديد، ثم أعد المحاولة.</translation>
    </message>
    <message>
        <source>The modem was not found or is busy.</source>
        <translation>لم يُعثر على المودم أو أنه مشغول.</translation>
    </message>
    <message>
        <source>Check that the modem is connected and switched on.</source>
        <translation>تحقق من أن المودم موصول وقيد التشغيل.</translation>
    </message>
    <message>
        <source>Check that the modem driver is installed.</source>
        <translation>تحقق من تثبيت برنامج تشغيل المودم.</translation>
    </message>
    <message>
        <source>Close other programs that use the modem and try again.</source>
        <translation>أغلق البرامج الأخرى التي تستخدم المودم ثم أعد المحاولة.</translation>
    </message>
    <message>
        <source>The connection could not be set up because the server is unreachable.</source>
        <translation>تعذّر إعداد الاتصال لأن الخادم غير قابل للوصول.</translation>
    </message>
    <message>
        <source>Check the server address in the connection settings.</source>
        <translation>تحقق من عنوان الخادم في إعدادات الاتصال.</translation>
    </message>
    <message>
        <source>Check that your network connection works.</source>
        <translation>تحقق من أن اتصالك بالشبكة يعمل.</translation>
    </message>
    <message>
        <source>A firewall may block the connection; check its settings.</source>
        <translation>قد يحظر جدار الحماية الاتصال؛ تحقق من إعداداته.</translation>
    </message>
    <message>
        <source>Check that the cable or line and the modem are connected.</source>
        <translation>تحقق من توصيل الكابل أو الخط والمودم.</translation>
    </message>
    <message>
        <source>Switch the modem off and on again, then try again.</source>
        <translation>أطفئ المودم ثم شغّله، ثم أعد المحاولة.</translation>
    </message>
    <message>
        <source>Check the connection settings: number, user name and password.</source>
        <translation>تحقق من إعدادات الاتصال: الرقم واسم المستخدم وكلمة المرور.</translation>
    </message>
    <message>
        <source>If it keeps happening, contact your service provider and quote the error code.</source>
        <translation>إذا تكرر ذلك، فاتصل بمزوّد الخدمة واذكر رمز الخطأ.</translation>
    </message>
    <message>
        <source>This error code is not known to NetTriage.</source>
        <translation>رمز الخطأ هذا غير معروف لأداة NetTriage.</translation>
    </message>
    <message>
        <source>Error %1: %2</source>
        <translation>الخطأ %1: %2</translation>
    </message>
    <message>
        <source>What to try:</source>
        <translation>ما يمكنك تجربته:</translation>
    </message>
    <message>
        <source>General steps to try:</source>
        <translation>خطوات عامة يمكنك تجربتها:</translation>
    </message>
</context>
</TS>
