<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>qdo</name>
    <message>
        <source>нужно: qdo duplicates ФАЙЛ [--by number|name|account|similar]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>после --by нужно number, name, account или similar, а не «%1»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>не удалось вывести результат: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Найдено групп: %1, клиентов в них: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нужно: qdo merge-identical ФАЙЛ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Удалено повторов: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>ещё %n клиент не помещается</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>нужно: qdo convert ФАЙЛ 1|2 [-o КУДА]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нужно: qdo add ФАЙЛ НОМЕР ФИО РЕКВИЗИТЫ СЧЁТ ДАТА [БИК]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>клиент не помещается в формат 1: %1; перевести файл в формат 2: qdo convert %2 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>предупреждение: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>после %1 нужно значение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>неизвестный параметр «%1»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>неверное значение %1 «%2»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нужно: qdo export ФАЙЛ [КУДА.csv] [--encoding utf-8-bom|utf-8|cp1251] [--separator &apos;;&apos;|&apos;,&apos;|tab] [--no-header] [--keep-formulas]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нужно: qdo import ФАЙЛ ОТКУДА.csv [--encoding auto|utf-8|utf-16|cp1251|koi8-r|cp866] [--separator auto|&apos;;&apos;|&apos;,&apos;|tab] [--header auto|yes|no] [--skip-bad]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  qdo list ФАЙЛ                  вывести клиентов: строка заголовков, затем по строке на
                                 клиента, поля через табуляцию
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  qdo sort ФАЙЛ СТОЛБЕЦ [-o КУДА]
                                 упорядочить по столбцу 0-4 (5 - БИК, в формате 2) и
                                 сохранить в КУДА или в ФАЙЛ
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  qdo add ФАЙЛ НОМЕР ФИО РЕКВИЗИТЫ СЧЁТ ДАТА [БИК]
                                 добавить клиента; нет файла - он будет создан (в формате 2,
                                 если клиент не помещается в формат 1)
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  qdo convert ФАЙЛ 1|2 [-o КУДА]
                                 перевести список в формат 1 (144 байта на клиента) или 2
                                 (счёт из 20 цифр, БИК, длинные тексты, даты) и сохранить
                                 в КУДА или в ФАЙЛ; не помещается хоть один клиент - ничего
                                 не меняется
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  qdo delete ФАЙЛ НОМЕР          удалить всех клиентов с этим номером
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  qdo find ФАЙЛ НОМЕР            показать клиентов с этим номером
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  qdo filter ФАЙЛ ТЕКСТ...       вывести, как list, клиентов, у которых каждое слово
                                 текста есть в одном из полей (регистр и ё/е не важны)
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  qdo duplicates ФАЙЛ [--by number|name|account|similar]
                                 вывести, как list, группы клиентов, которые могут быть
                                 записаны дважды, через пустую строку: с тем же номером,
                                 той же ФИО (по умолчанию; слова в любом порядке), тем же
                                 счётом или похожей ФИО (одна опечатка, инициалы) при тех же
                                 реквизитах или счёте; число групп - на stderr
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  qdo merge-identical ФАЙЛ       оставить из клиентов, одинаковых во всех полях, первого
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  qdo --wait СЕКУНДЫ КОМАНДА ...
                                 ждать занятый файл не дольше СЕКУНД (без --wait - 10 с,
                                 0 - не ждать)
</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  qdo --help                     эта справка
  qdo КОМАНДА --help             справка о команде
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  qdo --version                  версия
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Коды выхода: 0 - успех; 1 - клиент или двойники не найдены, данные отклонены, файл
отсутствует, не читается, повреждён, занят другой программой или не сохранён; 2 - неверный
вызов.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Использование:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось открыть файл клиентов: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось прочитать файл клиентов: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нужно: qdo list ФАЙЛ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нужно: qdo sort ФАЙЛ СТОЛБЕЦ [-o КУДА]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>столбец - это число от 0 до 5, а не «%1»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>столбец 5 есть только в формате 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нужно: qdo delete ФАЙЛ НОМЕР</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нужно: qdo find ФАЙЛ НОМЕР</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нужно: qdo filter ФАЙЛ ТЕКСТ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>текст отбора не в кодировке UTF-8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>после --wait нужно число секунд от 0 до 86400</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>не указана команда</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>после %1 ничего не нужно</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>неизвестная команда «%1»</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
