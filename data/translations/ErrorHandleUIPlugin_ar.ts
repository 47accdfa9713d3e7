<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar" sourcelanguage="en">
<context>
    <name>ErrorHandleUIPlugin</name>
    <message>
        <source>IDS_TITLE_NAME</source>
        <translation>خطأ في الاتصال</translation>
    </message>
    <message>
        <source>IDS_BUTTON_CANCEL</source>
        <translation>إلغاء (&amp;C)</translation>
    </message>
    <message>
        <source>IDS_BUTTON_DIAGNOSE</source>
        <translation>تشخيص (&amp;D)</translation>
    </message>
    <message>
        <source>IDS_ERROR_CODE</source>
        <translation>رمز الخطأ:</translation>
    </message>
    <message>
        <source>IDS_ICON_WARNING</source>
        <translation>تحذير</translation>
    </message>
    <message>
        <source>IDS_DIAGNOSE_FAILED</source>
        <translation>تعذّر تشغيل أداة التشخيص.</translation>
    </message>
    <message>
        <source>IDS_ERROR_619</source>
        <translation>تعذّر إنشاء اتصال بالخادم البعيد، أو أن منافذه مغلقة. تحقق من الكابل وأعد المحاولة لاحقًا.</translation>
    </message>
    <message>
        <source>IDS_ERROR_633</source>
        <translation>المودم أو المنفذ قيد الاستخدام من قِبل اتصال آخر. أغلق ذلك الاتصال ثم أعد المحاولة.</translation>
    </message>
    <message>
        <source>IDS_ERROR_651</source>
        <translation>أبلغ المودم أو جهاز الاتصال الآخر عن خطأ. تحقق من أنه قيد التشغيل ومتصل.</translation>
    </message>
    <message>
        <source>IDS_ERROR_678</source>
        <translation>لم يستجب الكمبيوتر البعيد. تحقق من الخط أو الكابل ومن رقم الهاتف، ثم أعد المحاولة.</translation>
    </message>
    <message>
        <source>IDS_ERROR_691</source>
        <translation>لم يقبل الخادم البعيد اسم المستخدم أو كلمة المرور. تحقق منهما ومن مفتاح Caps Lock، ثم أعد المحاولة.</translation>
    </message>
    <message>
        <source>IDS_ERROR_718</source>
        <translation>لم يستجب الكمبيوتر البعيد في الوقت المحدد أثناء إعداد الاتصال. أعد المحاولة لاحقًا.</translation>
    </message>
    <message>
        <source>IDS_ERROR_769</source>
        <translation>تعذّر الوصول إلى الوجهة. تحقق من أن محول الشبكة ممكَّن، ثم أعد المحاولة.</translation>
    </message>
    <message>
        <source>IDS_ERROR_797</source>
        <translation>لم يتم العثور على المودم أو أنه مشغول. تحقق من أنه متصل ومن تثبيت برنامج تشغيله.</translation>
    </message>
    <message>
        <source>IDS_ERROR_800</source>
        <translation>تعذّر إعداد الاتصال لأن الخادم غير قابل للوصول. تحقق من العنوان ومن الشبكة.</translation>
    </message>
</context>
</TS>
