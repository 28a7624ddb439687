<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>exchange</name>
    <message>
        <source>Файл CSV «%1» не записан: %2</source>
        <translation>The CSV file &quot;%1&quot; was not written: %2</translation>
    </message>
    <message>
        <source>незакрытая кавычка</source>
        <translation>an unclosed quote</translation>
    </message>
    <message>
        <source>знаки после закрывающей кавычки</source>
        <translation>characters after the closing quote</translation>
    </message>
    <message>
        <source>нулевой байт в строке</source>
        <translation>a zero byte in the row</translation>
    </message>
    <message>
        <source>Файл не в кодировке UTF-8.</source>
        <translation>The file is not in UTF-8.</translation>
    </message>
    <message>
        <source>не указан номер клиента</source>
        <translation>no client number</translation>
    </message>
    <message>
        <source>В строке заголовка меньше пяти столбцов.</source>
        <translation>The header row has fewer than five columns.</translation>
    </message>
    <message>
        <source>Расчётный счёт из 20 цифр не помещается в файл клиентов: счёт в нём - целое число от 0 до 2147483647. Такие строки не будут добавлены.</source>
        <translation>A 20-digit settlement account does not fit the client file: its account is a whole number from 0 to 2147483647. Such rows will not be added.</translation>
    </message>
    <message>
        <source>Файл в кодировке %1, а её программа не читает: сохраните его в UTF-8 или UTF-16.</source>
        <translation>The file is in %1, which the program does not read: save it in UTF-8 or UTF-16.</translation>
    </message>
    <message>
        <source>не UTF-8 (похоже на %1)</source>
        <translation>not UTF-8 (looks like %1)</translation>
    </message>
    <message>
        <source>В строке заголовка нет столбца «%1» (или «%2»).</source>
        <translation>The header row has no column &quot;%1&quot; (or &quot;%2&quot;).</translation>
    </message>
    <message>
        <source>%1, нужен формат 2</source>
        <translation>%1, format 2 is needed</translation>
    </message>
    <message numerus="yes">
        <source>%n поле ожидалось, найдено %1</source>
        <translation>
            <numerusform>%n field expected, %1 found</numerusform>
            <numerusform>%n fields expected, %1 found</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qdo</name>
    <message>
        <source>нужно: qdo duplicates ФАЙЛ [--by number|name|account|similar]</source>
        <translation>usage: qdo duplicates FILE [--by number|name|account|similar]</translation>
    </message>
    <message>
        <source>после --by нужно number, name, account или similar, а не «%1»</source>
        <translation>--by takes number, name, account or similar, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>не удалось вывести результат: %1.</source>
        <translation>could not write the output: %1.</translation>
    </message>
    <message>
        <source>Найдено групп: %1, клиентов в них: %2</source>
        <translation>Groups found: %1, clients in them: %2</translation>
    </message>
    <message>
        <source>нужно: qdo merge-identical ФАЙЛ</source>
        <translation>usage: qdo merge-identical FILE</translation>
    </message>
    <message>
        <source>Удалено повторов: %1</source>
        <translation>Repeats removed: %1</translation>
    </message>
    <message numerus="yes">
        <source>ещё %n клиент не помещается</source>
        <translation>
            <numerusform>%n more client does not fit</numerusform>
            <numerusform>%n more clients do not fit</numerusform>
        </translation>
    </message>
    <message>
        <source>нужно: qdo convert ФАЙЛ 1|2 [-o КУДА]</source>
        <translation>usage: qdo convert FILE 1|2 [-o TARGET]</translation>
    </message>
    <message>
        <source>нужно: qdo add ФАЙЛ НОМЕР ФИО РЕКВИЗИТЫ СЧЁТ ДАТА [БИК]</source>
        <translation>usage: qdo add FILE NUMBER NAME POSTAL ACCOUNT DATE [BIK]</translation>
    </message>
    <message>
        <source>клиент не помещается в формат 1: %1; перевести файл в формат 2: qdo convert %2 2</source>
        <translation>the client does not fit format 1: %1; to convert the file to format 2: qdo convert %2 2</translation>
    </message>
    <message>
        <source>предупреждение: %1</source>
        <translation>warning: %1</translation>
    </message>
    <message>
        <source>после %1 нужно значение</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>неизвестный параметр «%1»</source>
        <translation>unknown option &quot;%1&quot;</translation>
    </message>
    <message>
        <source>неверное значение %1 «%2»</source>
        <translation>invalid value of %1 &quot;%2&quot;</translation>
    </message>
    <message>
        <source>нужно: qdo export ФАЙЛ [КУДА.csv] [--encoding utf-8-bom|utf-8|cp1251] [--separator &apos;;&apos;|&apos;,&apos;|tab] [--no-header] [--keep-formulas]</source>
        <translation>usage: qdo export FILE [TARGET.csv] [--encoding utf-8-bom|utf-8|cp1251] [--separator &apos;;&apos;|&apos;,&apos;|tab] [--no-header] [--keep-formulas]</translation>
    </message>
    <message>
        <source>нужно: qdo import ФАЙЛ ОТКУДА.csv [--encoding auto|utf-8|utf-16|cp1251|koi8-r|cp866] [--separator auto|&apos;;&apos;|&apos;,&apos;|tab] [--header auto|yes|no] [--skip-bad]</source>
        <translation>usage: qdo import FILE SOURCE.csv [--encoding auto|utf-8|utf-16|cp1251|koi8-r|cp866] [--separator auto|&apos;;&apos;|&apos;,&apos;|tab] [--header auto|yes|no] [--skip-bad]</translation>
    </message>
    <message>
        <source>  qdo list ФАЙЛ                  вывести клиентов: строка заголовков, затем по строке на
                                 клиента, поля через табуляцию
</source>
        <translation>  qdo list FILE                  print the clients: a line of headings, then a line per
                                 client, fields separated by tabs
</translation>
    </message>
    <message>
        <source>  qdo sort ФАЙЛ СТОЛБЕЦ [-o КУДА]
                                 упорядочить по столбцу 0-4 (5 - БИК, в формате 2) и
                                 сохранить в КУДА или в ФАЙЛ
</source>
        <translation>  qdo sort FILE COLUMN [-o TARGET]
                                 sort by column 0-4 (5 - BIK, in format 2) and save to
                                 TARGET or to FILE
</translation>
    </message>
    <message>
        <source>  qdo add ФАЙЛ НОМЕР ФИО РЕКВИЗИТЫ СЧЁТ ДАТА [БИК]
                                 добавить клиента; нет файла - он будет создан (в формате 2,
                                 если клиент не помещается в формат 1)
</source>
        <translation>  qdo add FILE NUMBER NAME POSTAL ACCOUNT DATE [BIK]
                                 add a client; a missing file is created (in format 2
                                 if the client does not fit format 1)
</translation>
    </message>
    <message>
        <source>  qdo convert ФАЙЛ 1|2 [-o КУДА]
                                 перевести список в формат 1 (144 байта на клиента) или 2
                                 (счёт из 20 цифр, БИК, длинные тексты, даты) и сохранить
                                 в КУДА или в ФАЙЛ; не помещается хоть один клиент - ничего
                                 не меняется
</source>
        <translation>  qdo convert FILE 1|2 [-o TARGET]
                                 convert the list to format 1 (144 bytes a client) or 2
                                 (20-digit account, BIK, long texts, dates) and save to
                                 TARGET or to FILE; if any client does not fit, nothing
                                 changes
</translation>
    </message>
    <message>
        <source>  qdo delete ФАЙЛ НОМЕР          удалить всех клиентов с этим номером
</source>
        <translation>  qdo delete FILE NUMBER         delete every client with this number
</translation>
    </message>
    <message>
        <source>  qdo find ФАЙЛ НОМЕР            показать клиентов с этим номером
</source>
        <translation>  qdo find FILE NUMBER           show the clients with this number
</translation>
    </message>
    <message>
        <source>  qdo filter ФАЙЛ ТЕКСТ...       вывести, как list, клиентов, у которых каждое слово
                                 текста есть в одном из полей (регистр и ё/е не важны)
</source>
        <translation>  qdo filter FILE TEXT...        print, as list does, the clients that have every word of
                                 the text in one of their fields (case does not matter,
                                 nor does yo against ye)
</translation>
    </message>
    <message>
        <source>  qdo duplicates ФАЙЛ [--by number|name|account|similar]
                                 вывести, как list, группы клиентов, которые могут быть
                                 записаны дважды, через пустую строку: с тем же номером,
                                 той же ФИО (по умолчанию; слова в любом порядке), тем же
                                 счётом или похожей ФИО (одна опечатка, инициалы) при тех же
                                 реквизитах или счёте; число групп - на stderr
</source>
        <translation>  qdo duplicates FILE [--by number|name|account|similar]
                                 print, as list does, groups of clients that may be
                                 entered twice, an empty line between groups: with the same
                                 number, the same full name (the default; words in any
                                 order), the same account, or a similar full name (one typo,
                                 initials) with the same postal details or account; the
                                 number of groups goes to stderr
</translation>
    </message>
    <message>
        <source>  qdo merge-identical ФАЙЛ       оставить из клиентов, одинаковых во всех полях, первого
</source>
        <translation>  qdo merge-identical FILE       of clients identical in every field, keep the first
</translation>
    </message>
    <message>
        <source>  qdo --wait СЕКУНДЫ КОМАНДА ...
                                 ждать занятый файл не дольше СЕКУНД (без --wait - 10 с,
                                 0 - не ждать)
</source>
        <translation>  qdo --wait SECONDS COMMAND ...
                                 wait for a busy file at most SECONDS (without --wait 10 s,
                                 0 - do not wait)
</translation>
    </message>
    <message>
        <source>  qdo export ФАЙЛ [КУДА.csv] [--encoding utf-8-bom|utf-8|cp1251] [--separator &apos;;&apos;|&apos;,&apos;|tab]
             [--no-header] [--keep-formulas]
                                 сохранить клиентов в CSV (без КУДА - на стандартный вывод,
                                 тогда по умолчанию utf-8 без метки; иначе utf-8-bom и &apos;;&apos;);
                                 ФИО и реквизиты, начатые с = + - @ &apos; или табуляции, идут
                                 с апострофом впереди, чтобы таблица не сочла их формулой;
                                 --keep-formulas - без апострофа
</source>
        <translation>  qdo export FILE [TARGET.csv] [--encoding utf-8-bom|utf-8|cp1251] [--separator &apos;;&apos;|&apos;,&apos;|tab]
             [--no-header] [--keep-formulas]
                                 save the clients as CSV (without TARGET to standard output,
                                 then utf-8 without a mark by default; otherwise utf-8-bom
                                 and &apos;;&apos;); a full name or postal details starting with
                                 = + - @ &apos; or a tab get an apostrophe in front, so that a
                                 spreadsheet does not take them for a formula;
                                 --keep-formulas - without the apostrophe
</translation>
    </message>
    <message>
        <source>  qdo import ФАЙЛ ОТКУДА.csv [--encoding auto|utf-8|utf-16|cp1251|koi8-r|cp866]
             [--separator auto|&apos;;&apos;|&apos;,&apos;|tab] [--header auto|yes|no] [--skip-bad]
                                 добавить клиентов из CSV («-» - стандартный ввод); одна
                                 неверная строка отменяет всё, с --skip-bad пропускается;
                                 пустые строки пропускаются; апостроф, поставленный
                                 экспортом перед формулой, снимается; столбец «БИК» (bik)
                                 или шестое поле - БИК (формат 2)
</source>
        <translation>  qdo import FILE SOURCE.csv [--encoding auto|utf-8|utf-16|cp1251|koi8-r|cp866]
             [--separator auto|&apos;;&apos;|&apos;,&apos;|tab] [--header auto|yes|no] [--skip-bad]
                                 add clients from CSV (&quot;-&quot; - standard input); one invalid
                                 row cancels everything, with --skip-bad it is skipped;
                                 empty rows are skipped; the apostrophe that export puts
                                 before a formula is removed; a column &quot;bik&quot; (its Russian
                                 name too) or a sixth field is the BIK (format 2)
</translation>
    </message>
    <message>
        <source>  qdo --help                     эта справка
  qdo КОМАНДА --help             справка о команде
</source>
        <translation>  qdo --help                     this help
  qdo COMMAND --help             help on the command
</translation>
    </message>
    <message>
        <source>  qdo --version                  версия
</source>
        <translation>  qdo --version                  the version
</translation>
    </message>
    <message>
        <source>Коды выхода: 0 - успех; 1 - клиент или двойники не найдены, данные отклонены, файл
отсутствует, не читается, повреждён, занят другой программой или не сохранён; 2 - неверный
вызов.
</source>
        <translation>Exit codes: 0 - success; 1 - no such client or no duplicates, data refused, the file is
missing, unreadable, damaged, busy in another program or not saved; 2 - invalid call.
</translation>
    </message>
    <message>
        <source>Использование:
</source>
        <translation>Usage:
</translation>
    </message>
    <message>
        <source>Не удалось открыть файл клиентов: %1.</source>
        <translation>Could not open the client file: %1.</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл клиентов: %1.</source>
        <translation>Could not read the client file: %1.</translation>
    </message>
    <message>
        <source>нужно: qdo list ФАЙЛ</source>
        <translation>usage: qdo list FILE</translation>
    </message>
    <message>
        <source>нужно: qdo sort ФАЙЛ СТОЛБЕЦ [-o КУДА]</source>
        <translation>usage: qdo sort FILE COLUMN [-o TARGET]</translation>
    </message>
    <message>
        <source>столбец - это число от 0 до 5, а не «%1»</source>
        <translation>the column is a number from 0 to 5, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>столбец 5 есть только в формате 2</source>
        <translation>only format 2 has column 5</translation>
    </message>
    <message>
        <source>нужно: qdo delete ФАЙЛ НОМЕР</source>
        <translation>usage: qdo delete FILE NUMBER</translation>
    </message>
    <message>
        <source>нужно: qdo find ФАЙЛ НОМЕР</source>
        <translation>usage: qdo find FILE NUMBER</translation>
    </message>
    <message>
        <source>нужно: qdo filter ФАЙЛ ТЕКСТ...</source>
        <translation>usage: qdo filter FILE TEXT...</translation>
    </message>
    <message>
        <source>текст отбора не в кодировке UTF-8</source>
        <translation>the filter text is not in UTF-8</translation>
    </message>
    <message>
        <source>после --wait нужно число секунд от 0 до 86400</source>
        <translation>--wait takes a number of seconds from 0 to 86400</translation>
    </message>
    <message>
        <source>не указана команда</source>
        <translation>no command given</translation>
    </message>
    <message>
        <source>после %1 ничего не нужно</source>
        <translation>%1 takes nothing after it</translation>
    </message>
    <message>
        <source>неизвестная команда «%1»</source>
        <translation>unknown command &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Файл «%1» занят другой программой</source>
        <translation>The file &quot;%1&quot; is busy in another program</translation>
    </message>
    <message>
        <source>Файл «%1» не удаётся заблокировать: %2.</source>
        <translation>The file &quot;%1&quot; cannot be locked: %2.</translation>
    </message>
    <message>
        <source>Не удалось создать файл клиентов: %1.</source>
        <translation>Could not create the client file: %1.</translation>
    </message>
    <message>
        <source>это и есть файл клиентов, который выгружается.</source>
        <translation>it is the very client file being exported.</translation>
    </message>
    <message>
        <source>%1.</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>Файл клиентов стал короче, пока его читали.</source>
        <translation>The client file became shorter while it was being read.</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл CSV: %1.</source>
        <translation>Could not read the CSV file: %1.</translation>
    </message>
    <message>
        <source>Ничего не добавлено
</source>
        <translation>Nothing added
</translation>
    </message>
    <message>
        <source>Файл CSV стал короче, пока его читали (его переписывает другая программа?).</source>
        <translation>The CSV file became shorter while it was being read (is another program rewriting it?).</translation>
    </message>
    <message>
        <source>Пропущено пустых строк: %1</source>
        <translation>Empty rows skipped: %1</translation>
    </message>
    <message>
        <source>Добавлено клиентов: %1</source>
        <translation>Clients added: %1</translation>
    </message>
</context>
<context>
    <name>records</name>
    <message numerus="yes">
        <source>у него %n жёсткая ссылка, и сохранение разорвало бы их.</source>
        <translation>
            <numerusform>it has %n hard link, and saving would break it.</numerusform>
            <numerusform>it has %n hard links, and saving would break them.</numerusform>
        </translation>
    </message>
    <message>
        <source>не удалось узнать права доступа к «%1»</source>
        <translation>could not learn the access rights of &quot;%1&quot;</translation>
    </message>
    <message>
        <source>не удалось пройти по символической ссылке</source>
        <translation>could not follow the symbolic link</translation>
    </message>
    <message>
        <source>не удалось задать права доступа временному файлу</source>
        <translation>could not set the access rights of the temporary file</translation>
    </message>
    <message>
        <source>не удалось создать временный файл в папке «%1»</source>
        <translation>could not create a temporary file in the folder &quot;%1&quot;</translation>
    </message>
    <message>
        <source>у нового файла не было бы прежних владельца и группы (%1).</source>
        <translation>the new file would not have the old owner and group (%1).</translation>
    </message>
    <message>
        <source>не удалось записать временный файл</source>
        <translation>could not write the temporary file</translation>
    </message>
    <message>
        <source>не удалось сбросить временный файл на диск</source>
        <translation>could not flush the temporary file to disk</translation>
    </message>
    <message>
        <source>не удалось дать имя временному файлу в папке «%1»</source>
        <translation>could not name the temporary file in the folder &quot;%1&quot;</translation>
    </message>
    <message>
        <source>не удалось закрыть временный файл</source>
        <translation>could not close the temporary file</translation>
    </message>
    <message>
        <source>не удалось заменить «%1» временным файлом</source>
        <translation>could not replace &quot;%1&quot; with the temporary file</translation>
    </message>
    <message>
        <source>%1: %2.</source>
        <translation>%1: %2.</translation>
    </message>
    <message>
        <source>Номер клиента должен быть целым числом от 0 до 2147483647.</source>
        <translation>The client number must be a whole number from 0 to 2147483647.</translation>
    </message>
    <message>
        <source>ФИО не может быть длиннее 99 знаков.</source>
        <translation>The full name cannot be longer than 99 characters.</translation>
    </message>
    <message>
        <source>ФИО содержит знаки, которых нет в кодировке файла клиентов.</source>
        <translation>The full name has characters the client file&apos;s encoding lacks.</translation>
    </message>
    <message>
        <source>Почтовые реквизиты не могут быть длиннее 31 знака.</source>
        <translation>The postal details cannot be longer than 31 characters.</translation>
    </message>
    <message>
        <source>Почтовые реквизиты содержат знаки, которых нет в кодировке файла клиентов.</source>
        <translation>The postal details have characters the client file&apos;s encoding lacks.</translation>
    </message>
    <message>
        <source>Расчётный счёт должен быть целым числом от 0 до 2147483647.</source>
        <translation>The settlement account must be a whole number from 0 to 2147483647.</translation>
    </message>
    <message>
        <source>Дата заключения договора должна быть целым числом от 0 до 2147483647.</source>
        <translation>The contract date must be a whole number from 0 to 2147483647.</translation>
    </message>
    <message>
        <source>Запись о клиенте не найдена!!!</source>
        <translation>The client record was not found!!!</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Поиск</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>дата заключения договора %1 не год от 1 до 9999</source>
        <translation>the contract date %1 is not a year from 1 to 9999</translation>
    </message>
    <message>
        <source>Не удалось записать файл клиентов.</source>
        <translation>Could not write the client file.</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл клиентов.</source>
        <translation>Could not read the client file.</translation>
    </message>
    <message>
        <source>Клиента %1 нельзя записать в формате 2.</source>
        <translation>Client %1 cannot be written in format 2.</translation>
    </message>
    <message>
        <source>Файл клиентов записан более новой версией Quendo (формат 2, версия %1) и не может быть открыт этой версией.</source>
        <translation>The client file was written by a newer version of Quendo (format 2, version %1) and cannot be opened by this version.</translation>
    </message>
    <message>
        <source>Файл «%1» записан более новой версией Quendo (формат 2, версия %2) и не может быть открыт этой версией.</source>
        <translation>The file &quot;%1&quot; was written by a newer version of Quendo (format 2, version %2) and cannot be opened by this version.</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл клиентов: %1.</source>
        <translation>Could not read the client file: %1.</translation>
    </message>
    <message>
        <source>Не удалось открыть файл клиентов: %1.</source>
        <translation>Could not open the client file: %1.</translation>
    </message>
    <message>
        <source>не удалось задать права доступа: %1</source>
        <translation>could not set the access rights: %1</translation>
    </message>
    <message>
        <source>не удалось перенести список доступа: %1</source>
        <translation>could not carry over the access control list: %1</translation>
    </message>
    <message>
        <source>не удалось узнать владельца: %1</source>
        <translation>could not learn the owner: %1</translation>
    </message>
    <message>
        <source>владелец и группа были бы %1 вместо %2</source>
        <translation>the owner and group would be %1 instead of %2</translation>
    </message>
    <message>
        <source>обычный файл</source>
        <translation>regular file</translation>
    </message>
    <message>
        <source>канал</source>
        <translation>pipe</translation>
    </message>
    <message>
        <source>символьное устройство</source>
        <translation>character device</translation>
    </message>
    <message>
        <source>блочное устройство</source>
        <translation>block device</translation>
    </message>
    <message>
        <source>сокет</source>
        <translation>socket</translation>
    </message>
    <message>
        <source>каталог</source>
        <translation>folder</translation>
    </message>
    <message>
        <source>особый файл</source>
        <translation>special file</translation>
    </message>
    <message>
        <source>это не обычный файл, а %1.</source>
        <translation>it is not a regular file but a %1.</translation>
    </message>
    <message>
        <source>«%1» — не обычный файл, а %2; файл клиентов должен быть обычным файлом.</source>
        <translation>&quot;%1&quot; is not a regular file but a %2; a client file must be a regular file.</translation>
    </message>
    <message>
        <source>Файл клиентов не сохранён: %1</source>
        <translation>The client file was not saved: %1</translation>
    </message>
    <message>
        <source>Файл «%1» не сохранён: %2</source>
        <translation>The file &quot;%1&quot; was not saved: %2</translation>
    </message>
    <message>
        <source>Дата заключения договора должна быть годом (2016) или датой (05.06.2016).</source>
        <translation>The contract date must be a year (2016) or a date (05.06.2016).</translation>
    </message>
    <message>
        <source>ФИО не может быть длиннее 255 знаков.</source>
        <translation>The full name cannot be longer than 255 characters.</translation>
    </message>
    <message>
        <source>Почтовые реквизиты не могут быть длиннее 255 знаков.</source>
        <translation>The postal details cannot be longer than 255 characters.</translation>
    </message>
    <message>
        <source>Расчётный счёт должен состоять из цифр, не больше 20 (пробелы между ними можно).</source>
        <translation>The settlement account must be digits, at most 20 (spaces between them are allowed).</translation>
    </message>
    <message>
        <source>БИК должен состоять из 9 цифр.</source>
        <translation>The BIK must be 9 digits.</translation>
    </message>
    <message numerus="yes">
        <source>В расчётном счёте %n цифра, а не 20.</source>
        <translation>
            <numerusform>The settlement account has %n digit, not 20.</numerusform>
            <numerusform>The settlement account has %n digits, not 20.</numerusform>
        </translation>
    </message>
    <message>
        <source>Контрольный ключ расчётного счёта не сходится с БИК %1.</source>
        <translation>The control key of the settlement account does not match the BIK %1.</translation>
    </message>
    <message>
        <source>ФИО длиннее 99 знаков</source>
        <translation>the full name is longer than 99 characters</translation>
    </message>
    <message>
        <source>почтовые реквизиты длиннее 31 знака</source>
        <translation>the postal details are longer than 31 characters</translation>
    </message>
    <message>
        <source>расчётный счёт начинается с нуля</source>
        <translation>the settlement account starts with a zero</translation>
    </message>
    <message>
        <source>расчётный счёт больше 2147483647</source>
        <translation>the settlement account is greater than 2147483647</translation>
    </message>
    <message>
        <source>дата заключения договора с днём и месяцем</source>
        <translation>the contract date has a day and a month</translation>
    </message>
    <message>
        <source>указан БИК</source>
        <translation>a BIK is given</translation>
    </message>
    <message>
        <source>Нет такого файла или папки</source>
        <translation>No such file or directory</translation>
    </message>
    <message>
        <source>Нет прав доступа</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>На диске не осталось места</source>
        <translation>No space left on the disk</translation>
    </message>
    <message>
        <source>Превышена дисковая квота</source>
        <translation>Disk quota exceeded</translation>
    </message>
    <message>
        <source>Диск доступен только для чтения</source>
        <translation>The disk is read-only</translation>
    </message>
    <message>
        <source>Файл стал бы больше допустимого размера</source>
        <translation>The file would exceed the allowed size</translation>
    </message>
    <message>
        <source>Это папка, а не файл</source>
        <translation>This is a folder, not a file</translation>
    </message>
    <message>
        <source>Часть пути не является папкой</source>
        <translation>A part of the path is not a folder</translation>
    </message>
    <message>
        <source>Слишком длинное имя файла</source>
        <translation>The file name is too long</translation>
    </message>
    <message>
        <source>Ошибка ввода-вывода на устройстве</source>
        <translation>Input/output error on the device</translation>
    </message>
    <message>
        <source>Системная ошибка %1: %2</source>
        <translation>System error %1: %2</translation>
    </message>
    <message>
        <source>%1.</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>№ Клиента</source>
        <translation>Client No.</translation>
    </message>
    <message>
        <source>ФИО Клиента</source>
        <translation>Full name</translation>
    </message>
    <message>
        <source>Почтовые реквизиты</source>
        <translation>Postal details</translation>
    </message>
    <message>
        <source>Расчётный счёт</source>
        <translation>Settlement account</translation>
    </message>
    <message>
        <source>Дата заключения договора</source>
        <translation>Contract date</translation>
    </message>
    <message>
        <source>БИК</source>
        <translation>BIK</translation>
    </message>
    <message numerus="yes">
        <source>%n клиент</source>
        <translation>
            <numerusform>%n client</numerusform>
            <numerusform>%n clients</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n клиента</source>
        <translation>
            <numerusform>%n client</numerusform>
            <numerusform>%n clients</numerusform>
        </translation>
    </message>
    <message>
        <source>Результаты поиска:
№ Клиента:%1
ФИО:%2
Почтовые реквизиты:%3
Расчётный счёт:%4
Дата:%5
БИК:%6</source>
        <translation>Search results:
Client No.:%1
Full name:%2
Postal details:%3
Settlement account:%4
Date:%5
BIK:%6</translation>
    </message>
    <message>
        <source>Результаты поиска:
№ Клиента:%1
ФИО:%2
Почтовые реквизиты:%3
Расчётный счёт:%4
Год:%5</source>
        <translation>Search results:
Client No.:%1
Full name:%2
Postal details:%3
Settlement account:%4
Year:%5</translation>
    </message>
    <message>
        <source>Файл клиентов повреждён: %1</source>
        <translation>The client file is damaged: %1</translation>
    </message>
    <message>
        <source>в нём обещано клиентов: %1, а полностью записано только %2.</source>
        <translation>it promises %1 clients, but holds only %2 whole ones.</translation>
    </message>
    <message>
        <source>он короче четырёх байт, в которых записано число клиентов.</source>
        <translation>it is shorter than the four bytes that hold the number of clients.</translation>
    </message>
    <message>
        <source>число клиентов в нём отрицательное (%1).</source>
        <translation>its number of clients is negative (%1).</translation>
    </message>
    <message>
        <source>его заголовок (формат 2) испорчен.</source>
        <translation>its header (format 2) is broken.</translation>
    </message>
    <message>
        <source>по заголовку в нём %1 байт после заголовка, а на деле %2.</source>
        <translation>its header promises %1 bytes after the header, but there are %2.</translation>
    </message>
    <message>
        <source>клиент %1 записан неверно.</source>
        <translation>client %1 is written wrongly.</translation>
    </message>
    <message>
        <source>после контрольной суммы в нём есть лишние байты.</source>
        <translation>it has extra bytes after its checksum.</translation>
    </message>
    <message>
        <source>его содержимое не сходится с контрольной суммой.</source>
        <translation>its content does not match its checksum.</translation>
    </message>
</context>
</TS>
