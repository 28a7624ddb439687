<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="ru">
<context>
    <name>Counts</name>
    <message numerus="yes">
        <source>удаление %1 клиентов</source>
        <translation>
            <numerusform>удаление %1 клиента</numerusform>
            <numerusform>удаление %1 клиентов</numerusform>
            <numerusform>удаление %1 клиентов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>объединение %1 клиентов</source>
        <translation>
            <numerusform>объединение %1 клиента</numerusform>
            <numerusform>объединение %1 клиентов</numerusform>
            <numerusform>объединение %1 клиентов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>У %1 клиентов номера, которые уже есть в списке или повторяются в файле</source>
        <translation>
            <numerusform>У %1 клиента номер, который уже есть в списке или повторяется в файле</numerusform>
            <numerusform>У %1 клиентов номера, которые уже есть в списке или повторяются в файле</numerusform>
            <numerusform>У %1 клиентов номера, которые уже есть в списке или повторяются в файле</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>импорт %1 клиентов</source>
        <translation>
            <numerusform>импорт %1 клиента</numerusform>
            <numerusform>импорт %1 клиентов</numerusform>
            <numerusform>импорт %1 клиентов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>вставку %1 клиентов</source>
        <translation>
            <numerusform>вставку %1 клиента</numerusform>
            <numerusform>вставку %1 клиентов</numerusform>
            <numerusform>вставку %1 клиентов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Будет добавлено %1 клиентов</source>
        <translation>
            <numerusform>Будет добавлен %1 клиент</numerusform>
            <numerusform>Будет добавлено %1 клиента</numerusform>
            <numerusform>Будет добавлено %1 клиентов</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CsvPreviewDialog</name>
    <message numerus="yes">
        <source>и ещё %n строк с ошибками</source>
        <translation>
            <numerusform>и ещё %n строка с ошибками</numerusform>
            <numerusform>и ещё %n строки с ошибками</numerusform>
            <numerusform>и ещё %n строк с ошибками</numerusform>
        </translation>
    </message>
</context>
</TS>
