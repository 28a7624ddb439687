<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>CAboutDialog</name>
    <message>
        <source>О программе...</source>
        <translation>About Quendo</translation>
    </message>
    <message>
        <source>Quendo — список клиентов фирмы
Автор: И. П. Соколов
Рецензент: А. В. Ершова


Томск, 2026</source>
        <translation>Quendo — a company&apos;s client list
Author: I. P. Sokolov
Reviewer: A. V. Ershova


Tomsk, 2026</translation>
    </message>
</context>
<context>
    <name>CDuplicatesDialog</name>
    <message>
        <source>тот же номер</source>
        <translation>the same number</translation>
    </message>
    <message>
        <source>та же ФИО (слова в любом порядке)</source>
        <translation>the same full name (words in any order)</translation>
    </message>
    <message>
        <source>тот же расчётный счёт</source>
        <translation>the same settlement account</translation>
    </message>
    <message>
        <source>похожая ФИО при тех же реквизитах или счёте</source>
        <translation>a similar full name with the same postal details or account</translation>
    </message>
    <message>
        <source>Двойники</source>
        <translation>Duplicates</translation>
    </message>
    <message>
        <source>Двойники - клиенты, у которых:</source>
        <translation>Duplicates are clients with:</translation>
    </message>
    <message>
        <source>Клиенты группы</source>
        <translation>Clients of the group</translation>
    </message>
    <message>
        <source>Выделить все строки</source>
        <translation>Select all rows</translation>
    </message>
    <message>
        <source>Объединённый клиент:</source>
        <translation>Merged client:</translation>
    </message>
    <message>
        <source>Объединить</source>
        <translation>Merge</translation>
    </message>
    <message>
        <source>Пропустить</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>Объединить все одинаковые</source>
        <translation>Merge All Identical</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Поиск двойников...</source>
        <translation>Finding duplicates...</translation>
    </message>
    <message>
        <source>Найдено групп: %1, клиентов в них: %2</source>
        <translation>Groups found: %1, clients in them: %2</translation>
    </message>
    <message>
        <source>Поиск прерван</source>
        <translation>Search cancelled</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>Ошибка создания панели инструментов</source>
        <translation>Failed to create the toolbar</translation>
    </message>
    <message>
        <source>Сообщение</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Индикатор %1</source>
        <translation>%1 indicator</translation>
    </message>
    <message>
        <source>Формат %1</source>
        <translation>Format %1</translation>
    </message>
</context>
<context>
    <name>CQuendoApp</name>
    <message>
        <source>Ст&amp;олбцы</source>
        <translation>&amp;Columns</translation>
    </message>
    <message>
        <source>Загрузить «%1» заново? Ваши изменения будут потеряны.</source>
        <translation>Reload “%1”? Your changes will be lost.</translation>
    </message>
    <message>
        <source>Загрузить заново</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CQuendoDoc</name>
    <message>
        <source>Удалено клиентов: %1</source>
        <translation>Clients deleted: %1</translation>
    </message>
    <message>
        <source>История отмены очищена: не хватает памяти</source>
        <translation>Undo history cleared: not enough memory</translation>
    </message>
    <message>
        <source>Внимание: номер %1 уже есть у клиента в строке %2</source>
        <translation>Note: the client in row %2 already has the number %1</translation>
    </message>
    <message>
        <source>Добавлено клиентов: %1</source>
        <translation>Clients added: %1</translation>
    </message>
    <message>
        <source>ввод клиента %1</source>
        <translation>entry of client %1</translation>
    </message>
    <message>
        <source>изменение клиента %1</source>
        <translation>edit of client %1</translation>
    </message>
    <message>
        <source>объединение одинаковых клиентов</source>
        <translation>merge of identical clients</translation>
    </message>
    <message>
        <source>сортировку по «%1»</source>
        <translation>sort by “%1”</translation>
    </message>
    <message>
        <source>Файл «%1» обрезан: прочитано клиентов: %2 из %3. Открыть их как новый список?</source>
        <translation>The file “%1” is cut short: %2 of %3 clients were read. Open them as a new list?</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Папки «%1» нет.</source>
        <translation>The folder “%1” does not exist.</translation>
    </message>
    <message>
        <source>Файл «%1» изменён другой программой после открытия. Сохранить поверх него?</source>
        <translation>The file “%1” was changed by another program after it was opened. Save over it?</translation>
    </message>
    <message>
        <source>Сохранить поверх</source>
        <translation>Save Over</translation>
    </message>
    <message>
        <source>Сохранить как...</source>
        <translation>Save As...</translation>
    </message>
    <message>
        <source>Сохранить изменения в «%1»?</source>
        <translation>Save changes to “%1”?</translation>
    </message>
    <message>
        <source>Сохранить как введено?</source>
        <translation>Save as entered?</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Исправить</source>
        <translation>Correct</translation>
    </message>
    <message>
        <source>Клиент не помещается в формат 1: %1. Перевести список в формат 2?</source>
        <translation>The client does not fit format 1: %1. Convert the list to format 2?</translation>
    </message>
    <message>
        <source>Перевести</source>
        <translation>Convert</translation>
    </message>
    <message>
        <source>Список нельзя перевести в формат %1: клиент в строке %2: %3.</source>
        <translation>The list cannot be converted to format %1: the client in row %2: %3.</translation>
    </message>
    <message>
        <source>перевод в формат %1</source>
        <translation>conversion to format %1</translation>
    </message>
</context>
<context>
    <name>CQuendoView</name>
    <message>
        <source>Список клиентов</source>
        <translation>Client list</translation>
    </message>
    <message>
        <source>Клиентов: %1</source>
        <translation>Clients: %1</translation>
    </message>
    <message>
        <source>Показано %1 из %2</source>
        <translation>Showing %1 of %2</translation>
    </message>
    <message>
        <source>Отбор: «%1»</source>
        <translation>Filter: “%1”</translation>
    </message>
    <message>
        <source>Не удалось напечатать список клиентов на принтере «%1».</source>
        <translation>Could not print the client list on the printer “%1”.</translation>
    </message>
    <message>
        <source>Не удалось напечатать список клиентов в файл
%1</source>
        <translation>Could not print the client list to the file
%1</translation>
    </message>
</context>
<context>
    <name>ClientDialogs</name>
    <message>
        <source>Закончить</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>&amp;Введите номер клиента</source>
        <translation>&amp;Enter the client number</translation>
    </message>
    <message>
        <source>&amp;Номер клиента</source>
        <translation>Client &amp;number</translation>
    </message>
    <message>
        <source>&amp;ФИО</source>
        <translation>&amp;Full name</translation>
    </message>
    <message>
        <source>&amp;Почтовые реквизиты</source>
        <translation>&amp;Postal details</translation>
    </message>
    <message>
        <source>&amp;Расчётный счёт</source>
        <translation>&amp;Settlement account</translation>
    </message>
    <message>
        <source>&amp;Дата заключения договора</source>
        <translation>&amp;Contract date</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Найти</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Ввод информации о клиенте фирмы...</source>
        <translation>New Client</translation>
    </message>
    <message>
        <source>Введите информацию о клиенте фирмы</source>
        <translation>Enter the client&apos;s details</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Изменение информации о клиенте</source>
        <translation>Edit Client</translation>
    </message>
    <message>
        <source>Измените информацию о клиенте</source>
        <translation>Change the client&apos;s details</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Удаление информации о клиенте</source>
        <translation>Delete Client</translation>
    </message>
    <message>
        <source>&amp;БИК</source>
        <translation>&amp;BIC</translation>
    </message>
</context>
<context>
    <name>ClientListPrinter</name>
    <message>
        <source>Страница %1 из %2</source>
        <translation>Page %1 of %2</translation>
    </message>
</context>
<context>
    <name>ColumnLayout</name>
    <message>
        <source>Подогнать ширину столбцов</source>
        <translation>Fit Column Widths</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>ФАЙЛ</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>Файл клиентов (.qdo), который открыть.</source>
        <translation>The client file (.qdo) to open.</translation>
    </message>
    <message>
        <source>Можно открыть только один файл.</source>
        <translation>Only one file can be opened.</translation>
    </message>
</context>
<context>
    <name>Counts</name>
    <message numerus="yes">
        <source>Будет добавлен %1 клиент</source>
        <translation>
            <numerusform>%1 client will be added</numerusform>
            <numerusform>%1 clients will be added</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>удаление %1 клиента</source>
        <translation>
            <numerusform>deletion of %1 client</numerusform>
            <numerusform>deletion of %1 clients</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>объединение %1 клиента</source>
        <translation>
            <numerusform>merge of %1 client</numerusform>
            <numerusform>merge of %1 clients</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>импорт %1 клиента</source>
        <translation>
            <numerusform>import of %1 client</numerusform>
            <numerusform>import of %1 clients</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>вставку %1 клиента</source>
        <translation>
            <numerusform>paste of %1 client</numerusform>
            <numerusform>paste of %1 clients</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>У %1 клиента номер, который уже есть в списке или повторяется в файле</source>
        <translation>
            <numerusform>%1 client has a number that is already in the list or repeated in the file</numerusform>
            <numerusform>%1 clients have numbers that are already in the list or repeated in the file</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Ещё %1 клиент не помещается.</source>
        <translation>
            <numerusform>%1 more client does not fit.</numerusform>
            <numerusform>%1 more clients do not fit.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>и ещё %1 строка с ошибками</source>
        <translation>
            <numerusform>and %1 more line with errors</numerusform>
            <numerusform>and %1 more lines with errors</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>и ещё %1 строка с предупреждениями</source>
        <translation>
            <numerusform>and %1 more line with warnings</numerusform>
            <numerusform>and %1 more lines with warnings</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Для %1 строки нужен формат 2.</source>
        <translation>
            <numerusform>%1 line needs format 2.</numerusform>
            <numerusform>%1 lines need format 2.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CsvExportDialog</name>
    <message>
        <source>Экспорт в CSV</source>
        <translation>Export to CSV</translation>
    </message>
    <message>
        <source>UTF-8 с меткой порядка байтов</source>
        <translation>UTF-8 with byte order mark</translation>
    </message>
    <message>
        <source>UTF-8 без метки</source>
        <translation>UTF-8 without mark</translation>
    </message>
    <message>
        <source>точка с запятой «;»</source>
        <translation>semicolon (;)</translation>
    </message>
    <message>
        <source>запятая «,»</source>
        <translation>comma (,)</translation>
    </message>
    <message>
        <source>табуляция</source>
        <translation>tab</translation>
    </message>
    <message>
        <source>Первая строка - &amp;заголовки столбцов</source>
        <translation>First row: column &amp;headings</translation>
    </message>
    <message>
        <source>Защита от &amp;формул</source>
        <translation>Protect against &amp;formulas</translation>
    </message>
    <message>
        <source>&amp;Кодировка:</source>
        <translation>&amp;Encoding:</translation>
    </message>
    <message>
        <source>&amp;Разделитель:</source>
        <translation>Se&amp;parator:</translation>
    </message>
    <message>
        <source>&amp;только показанные</source>
        <translation>&amp;Only the shown clients</translation>
    </message>
</context>
<context>
    <name>CsvImport</name>
    <message>
        <source>Чтение вставляемых строк...</source>
        <translation>Reading the pasted rows...</translation>
    </message>
    <message>
        <source>Чтение файла CSV...</source>
        <translation>Reading the CSV file...</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл CSV: %1</source>
        <translation>Could not read the CSV file: %1</translation>
    </message>
</context>
<context>
    <name>CsvPreviewDialog</name>
    <message>
        <source>Просмотр вставки</source>
        <translation>Paste Preview</translation>
    </message>
    <message>
        <source>Просмотр импорта</source>
        <translation>Import Preview</translation>
    </message>
    <message>
        <source>точка с запятой «;»</source>
        <translation>semicolon (;)</translation>
    </message>
    <message>
        <source>запятая «,»</source>
        <translation>comma (,)</translation>
    </message>
    <message>
        <source>табуляция</source>
        <translation>tab</translation>
    </message>
    <message>
        <source>есть</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>no</translation>
    </message>
    <message>
        <source>&amp;Кодировка:</source>
        <translation>&amp;Encoding:</translation>
    </message>
    <message>
        <source>&amp;Разделитель:</source>
        <translation>&amp;Separator:</translation>
    </message>
    <message>
        <source>&amp;Заголовок:</source>
        <translation>&amp;Header:</translation>
    </message>
    <message>
        <source>Первые строки файла</source>
        <translation>First rows of the file</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Пропущено пустых строк: %1</source>
        <translation>Blank lines skipped: %1</translation>
    </message>
    <message>
        <source>строка %1: %2</source>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <source>&amp;Перевести список в формат 2</source>
        <translation>&amp;Convert the list to format 2</translation>
    </message>
    <message>
        <source>Перевести список в формат 2</source>
        <translation>Convert the list to format 2</translation>
    </message>
    <message>
        <source>Неверные строки и предупреждения</source>
        <translation>Bad lines and warnings</translation>
    </message>
    <message>
        <source>строка %1: предупреждение: %2</source>
        <translation>line %1: warning: %2</translation>
    </message>
</context>
<context>
    <name>CsvTransfer</name>
    <message>
        <source>Запись файла CSV...</source>
        <translation>Writing the CSV file...</translation>
    </message>
</context>
<context>
    <name>DiskChangeBar</name>
    <message>
        <source>Загрузить заново</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>Скрыть</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>Файл изменён на диске; ваши изменения не сохранены.</source>
        <translation>The file has changed on disk; your changes are not saved.</translation>
    </message>
    <message>
        <source>Файл изменён на диске.</source>
        <translation>The file has changed on disk.</translation>
    </message>
</context>
<context>
    <name>FileErrors</name>
    <message>
        <source>Не удалось открыть файл «%1».
%2</source>
        <translation>Could not open the file “%1”.
%2</translation>
    </message>
    <message>
        <source>Файл «%1» не похож на файл клиентов или повреждён.
%2</source>
        <translation>The file “%1” does not look like a client file or is damaged.
%2</translation>
    </message>
    <message>
        <source>Не удалось сохранить список клиентов в файл «%1».
%2</source>
        <translation>Could not save the client list to the file “%1”.
%2</translation>
    </message>
    <message>
        <source>Файл на диске остался прежним.</source>
        <translation>The file on disk is unchanged.</translation>
    </message>
    <message>
        <source>Файл CSV «%1» не записан: %2</source>
        <translation>The CSV file “%1” was not written: %2</translation>
    </message>
    <message>
        <source>Такого файла нет.</source>
        <translation>There is no such file.</translation>
    </message>
    <message>
        <source>Файл «%1» занят другой программой.</source>
        <translation>The file “%1” is in use by another program.</translation>
    </message>
    <message>
        <source>Файл «%1» не удаётся заблокировать: %2</source>
        <translation>The file “%1” cannot be locked: %2</translation>
    </message>
    <message>
        <source>«%1» — не обычный файл, а %2; файл CSV должен быть обычным файлом.</source>
        <translation>“%1” is not a regular file but %2; a CSV file must be a regular file.</translation>
    </message>
</context>
<context>
    <name>FilterLine</name>
    <message>
        <source>Отбор: часть номера, ФИО, адреса, счёта или года</source>
        <translation>Filter: part of a number, name, address, account or year</translation>
    </message>
    <message>
        <source>Отбор</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Очистить отбор</source>
        <translation>Clear filter</translation>
    </message>
</context>
<context>
    <name>ListPreviewDialog</name>
    <message>
        <source>Предварительный просмотр</source>
        <translation>Print Preview</translation>
    </message>
    <message>
        <source>&amp;Печать...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>Первая</source>
        <translation>First</translation>
    </message>
    <message>
        <source>Предыдущая</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>из %1</source>
        <translation>of %1</translation>
    </message>
    <message>
        <source>Следующая</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Последняя</source>
        <translation>Last</translation>
    </message>
    <message>
        <source>Уменьшить</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>Увеличить</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Страница</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>Страницы</source>
        <translation>Pages</translation>
    </message>
</context>
<context>
    <name>ListPrinting</name>
    <message>
        <source>Печать списка клиентов...</source>
        <translation>Printing the client list...</translation>
    </message>
</context>
<context>
    <name>ProgressBox</name>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Resource</name>
    <message>
        <source>Созд&amp;ать</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>Создать новый список клиентов</source>
        <translation>Create a new client list</translation>
    </message>
    <message>
        <source>Создать</source>
        <translation>New</translation>
    </message>
    <message>
        <source>&amp;Открыть...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>Открыть файл клиентов</source>
        <translation>Open a client file</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>&amp;Сохранить</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Сохранить список клиентов</source>
        <translation>Save the client list</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Сохранить &amp;как...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>Сохранить список клиентов под другим именем</source>
        <translation>Save the client list under another name</translation>
    </message>
    <message>
        <source>Сохранить как</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>&amp;Импорт из CSV...</source>
        <translation>&amp;Import from CSV...</translation>
    </message>
    <message>
        <source>Добавить клиентов из файла CSV</source>
        <translation>Add clients from a CSV file</translation>
    </message>
    <message>
        <source>Импорт</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>&amp;Экспорт в CSV...</source>
        <translation>&amp;Export to CSV...</translation>
    </message>
    <message>
        <source>Сохранить клиентов в файл CSV</source>
        <translation>Save the clients to a CSV file</translation>
    </message>
    <message>
        <source>Экспорт</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Выбрать принтер и параметры печати</source>
        <translation>Choose the printer and printing options</translation>
    </message>
    <message>
        <source>Параметры печати</source>
        <translation>Print Setup</translation>
    </message>
    <message>
        <source>&amp;Печать...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>Напечатать список клиентов</source>
        <translation>Print the client list</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>П&amp;росмотр</source>
        <translation>Print Pre&amp;view</translation>
    </message>
    <message>
        <source>Показать страницы перед печатью</source>
        <translation>Show the pages before printing</translation>
    </message>
    <message>
        <source>Просмотр</source>
        <translation>Print Preview</translation>
    </message>
    <message>
        <source>Последние файлы</source>
        <translation>Recent Files</translation>
    </message>
    <message>
        <source>Открыть этот файл</source>
        <translation>Open this file</translation>
    </message>
    <message>
        <source>В&amp;ыход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Выйти из программы (с вопросом о несохранённых изменениях)</source>
        <translation>Quit the program (asking about unsaved changes)</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>&amp;Панель инструментов</source>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <source>Показать или скрыть панель инструментов</source>
        <translation>Show or hide the toolbar</translation>
    </message>
    <message>
        <source>Панель инструментов</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>&amp;Строка состояния</source>
        <translation>&amp;Status Bar</translation>
    </message>
    <message>
        <source>Показать или скрыть строку состояния</source>
        <translation>Show or hide the status bar</translation>
    </message>
    <message>
        <source>Строка состояния</source>
        <translation>Status Bar</translation>
    </message>
    <message>
        <source>&amp;Ввод информации о клиенте...</source>
        <translation>&amp;Enter Client...</translation>
    </message>
    <message>
        <source>Ввод информации о клиенте</source>
        <translation>Enter a client&apos;s details</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>&amp;Удаление...</source>
        <translation>&amp;Delete Client...</translation>
    </message>
    <message>
        <source>Удаление информации о клиенте фирмы</source>
        <translation>Delete a client by number</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>&amp;Поиск...</source>
        <translation>&amp;Find Client...</translation>
    </message>
    <message>
        <source>Поиск информации о клиенте</source>
        <translation>Find a client by number</translation>
    </message>
    <message>
        <source>Поиск</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>&amp;Отменить</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>Отменить последнее изменение</source>
        <translation>Undo the last change</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Пов&amp;торить</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>Повторить отменённое изменение</source>
        <translation>Redo the undone change</translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>&amp;Изменить...</source>
        <translation>Ed&amp;it Client...</translation>
    </message>
    <message>
        <source>Изменение информации о выбранном клиенте</source>
        <translation>Change the selected client&apos;s details</translation>
    </message>
    <message>
        <source>Изменить</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Удалить в&amp;ыделенные</source>
        <translation>Delete Se&amp;lected</translation>
    </message>
    <message>
        <source>Удаление выделенных клиентов</source>
        <translation>Delete the selected clients</translation>
    </message>
    <message>
        <source>Удалить выделенные</source>
        <translation>Delete Selected</translation>
    </message>
    <message>
        <source>&amp;Копировать</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>Копировать выделенных клиентов в буфер обмена</source>
        <translation>Copy the selected clients to the clipboard</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Вст&amp;авить</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>Вставить клиентов из буфера обмена</source>
        <translation>Paste clients from the clipboard</translation>
    </message>
    <message>
        <source>Вставить</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Выделить в&amp;сё</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>Выделить всех показанных клиентов</source>
        <translation>Select all the clients shown</translation>
    </message>
    <message>
        <source>Выделить всё</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>От&amp;бор</source>
        <translation>Fil&amp;ter</translation>
    </message>
    <message>
        <source>Показать только клиентов, в которых встречается текст</source>
        <translation>Show only the clients that contain a text</translation>
    </message>
    <message>
        <source>Отбор</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>&amp;Найти двойников...</source>
        <translation>Find Duplicate&amp;s...</translation>
    </message>
    <message>
        <source>Найти клиентов, которые могут быть записаны дважды</source>
        <translation>Find clients that may have been entered twice</translation>
    </message>
    <message>
        <source>Двойники</source>
        <translation>Duplicates</translation>
    </message>
    <message>
        <source>&amp;1 № Клиента</source>
        <translation>&amp;1 Client No.</translation>
    </message>
    <message>
        <source>Упорядочить клиентов по номеру</source>
        <translation>Sort the clients by number</translation>
    </message>
    <message>
        <source>&amp;2 ФИО Клиента</source>
        <translation>&amp;2 Full name</translation>
    </message>
    <message>
        <source>Упорядочить клиентов по ФИО</source>
        <translation>Sort the clients by full name</translation>
    </message>
    <message>
        <source>&amp;3 Почтовые реквизиты</source>
        <translation>&amp;3 Postal details</translation>
    </message>
    <message>
        <source>Упорядочить клиентов по почтовым реквизитам</source>
        <translation>Sort the clients by postal details</translation>
    </message>
    <message>
        <source>&amp;4 Расчётный счёт</source>
        <translation>&amp;4 Settlement account</translation>
    </message>
    <message>
        <source>Упорядочить клиентов по расчётному счёту</source>
        <translation>Sort the clients by settlement account</translation>
    </message>
    <message>
        <source>&amp;5 Дата заключения договора</source>
        <translation>&amp;5 Contract date</translation>
    </message>
    <message>
        <source>Упорядочить клиентов по дате заключения договора</source>
        <translation>Sort the clients by contract date</translation>
    </message>
    <message>
        <source>&amp;О программе...</source>
        <translation>&amp;About Quendo...</translation>
    </message>
    <message>
        <source>Сведения о программе, её версии и авторских правах</source>
        <translation>Program information, version number and copyright</translation>
    </message>
    <message>
        <source>О программе...</source>
        <translation>About Quendo</translation>
    </message>
    <message>
        <source>&amp;Упорядочить по</source>
        <translation>Sort &amp;By</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Вид</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Редактирование</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Помощь</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Готово</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>Список клиентов фирмы</source>
        <translation>Company Client List</translation>
    </message>
    <message>
        <source>Без имени</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>Файлы клиентов Quendo (*.qdo)</source>
        <translation>Quendo client files (*.qdo)</translation>
    </message>
    <message>
        <source>&amp;6 БИК</source>
        <translation>&amp;6 BIC</translation>
    </message>
    <message>
        <source>Упорядочить клиентов по БИК</source>
        <translation>Sort the clients by BIC</translation>
    </message>
</context>
<context>
    <name>ShellDialogs</name>
    <message>
        <source>Импорт из CSV</source>
        <translation>Import from CSV</translation>
    </message>
    <message>
        <source>Список клиентов, формат 1 (*.qdo)</source>
        <translation>Client list, format 1 (*.qdo)</translation>
    </message>
    <message>
        <source>Список клиентов, формат 2 (*.qdo)</source>
        <translation>Client list, format 2 (*.qdo)</translation>
    </message>
</context>
</TS>
