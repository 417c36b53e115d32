<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>quorx</name>
    <message>
        <source>Обработанные температура и влажность</source>
        <translation>Processed temperature and humidity</translation>
    </message>
    <message>
        <source>Направление и скорость ветра</source>
        <translation>Wind direction and speed</translation>
    </message>
    <message>
        <source>Горизонтальная траектория полета щара</source>
        <translation>Horizontal trajectory of the balloon</translation>
    </message>
    <message>
        <source>Высота и скорость подъема</source>
        <translation>Height and ascent rate</translation>
    </message>
    <message>
        <source>Периоды телеметрии</source>
        <translation>Telemetry periods</translation>
    </message>
    <message>
        <source>Угловые координаты</source>
        <translation>Angular coordinates</translation>
    </message>
    <message>
        <source>T, °C</source>
        <translation>T, °C</translation>
    </message>
    <message>
        <source>H/1000, гпм</source>
        <translation>H/1000, gpm</translation>
    </message>
    <message>
        <source>U, %</source>
        <translation>U, %</translation>
    </message>
    <message>
        <source>f, м/с</source>
        <translation>f, m/s</translation>
    </message>
    <message>
        <source>D, °</source>
        <translation>D, °</translation>
    </message>
    <message>
        <source>X, км</source>
        <translation>X, km</translation>
    </message>
    <message>
        <source>Y, км</source>
        <translation>Y, km</translation>
    </message>
    <message>
        <source>Время, с</source>
        <translation>Time, s</translation>
    </message>
    <message>
        <source>Z/1000, м</source>
        <translation>Z/1000, m</translation>
    </message>
    <message>
        <source>Va, м/с</source>
        <translation>Va, m/s</translation>
    </message>
    <message>
        <source>Период, мкс</source>
        <translation>Period, µs</translation>
    </message>
    <message>
        <source>D, дам</source>
        <translation>D, dam</translation>
    </message>
    <message>
        <source>A(E), мду</source>
        <translation>A(E), mil</translation>
    </message>
    <message>
        <source>&amp;Анализ</source>
        <translation>A&amp;nalysis</translation>
    </message>
    <message>
        <source>Точка росы</source>
        <translation>Dew point</translation>
    </message>
    <message>
        <source>Тропопауза</source>
        <translation>Tropopause</translation>
    </message>
    <message>
        <source>Максимальный ветер</source>
        <translation>Maximum wind</translation>
    </message>
    <message>
        <source>Отметки качества</source>
        <translation>Quality flags</translation>
    </message>
    <message>
        <source>Значения под курсором</source>
        <translation>Values under the cursor</translation>
    </message>
    <message>
        <source>Анализ</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>Сводка анализа</source>
        <translation>Analysis summary</translation>
    </message>
    <message>
        <source>Величина</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Первичный</source>
        <translation>Primary</translation>
    </message>
    <message>
        <source>Вторичный</source>
        <translation>Secondary</translation>
    </message>
    <message>
        <source>Разность</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>Уровней</source>
        <translation>Levels</translation>
    </message>
    <message>
        <source>Продолжительность</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Конечная высота H</source>
        <translation>Final height H</translation>
    </message>
    <message>
        <source>Конечная высота Z</source>
        <translation>Final height Z</translation>
    </message>
    <message>
        <source>Наименьшая температура</source>
        <translation>Lowest temperature</translation>
    </message>
    <message>
        <source>Средняя скорость подъёма</source>
        <translation>Mean ascent rate</translation>
    </message>
    <message>
        <source>Тропопауза %1</source>
        <translation>Tropopause %1</translation>
    </message>
    <message>
        <source>Отметок качества</source>
        <translation>Quality flags</translation>
    </message>
    <message>
        <source>Поиск тропопаузы</source>
        <translation>Tropopause search</translation>
    </message>
    <message>
        <source>начинается с %1 гпм; над уровнем должны быть наблюдены %2 км</source>
        <translation>starts at %1 gpm; %2 km must be observed above the level</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>нет</source>
        <comment>a term without its ascent</comment>
        <translation>missing</translation>
    </message>
    <message>
        <source>Отметок качества нет</source>
        <translation>No quality flags</translation>
    </message>
    <message>
        <source>гпм</source>
        <translation>gpm</translation>
    </message>
    <message>
        <source>м</source>
        <translation>m</translation>
    </message>
    <message>
        <source>с</source>
        <translation>s</translation>
    </message>
    <message>
        <source>м/с</source>
        <translation>m/s</translation>
    </message>
    <message>
        <source>°C</source>
        <translation>°C</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>мкс</source>
        <translation>µs</translation>
    </message>
    <message>
        <source>дам</source>
        <translation>dam</translation>
    </message>
    <message>
        <source>Тропопауза %1: %2 гпм, %3 °C</source>
        <translation>Tropopause %1: %2 gpm, %3 °C</translation>
    </message>
    <message>
        <source>Максимальный ветер: %1 гпм, %2°, %3 м/с</source>
        <translation>Maximum wind: %1 gpm, %2°, %3 m/s</translation>
    </message>
    <message>
        <source>разрыв</source>
        <translation>gap</translation>
    </message>
    <message>
        <source>нет влажности</source>
        <translation>no humidity</translation>
    </message>
    <message>
        <source>инверсия</source>
        <translation>inversion</translation>
    </message>
    <message>
        <source>сверхадиабатический слой</source>
        <translation>superadiabatic layer</translation>
    </message>
    <message>
        <source>высота не растёт</source>
        <translation>height not increasing</translation>
    </message>
    <message>
        <source>ранний конец</source>
        <translation>early termination</translation>
    </message>
    <message>
        <source>t %1 с   H %2 гпм   T %3 °C   U %4 %   Td %5 °C   D %6°   f %7 м/с</source>
        <translation>t %1 s   H %2 gpm   T %3 °C   U %4 %   Td %5 °C   D %6°   f %7 m/s</translation>
    </message>
    <message>
        <source>t %1 с   П1 %2   П2 %3   П3 %4   П4 %5 мкс</source>
        <translation>t %1 s   P1 %2   P2 %3   P3 %4   P4 %5 µs</translation>
    </message>
    <message>
        <source>t %1 с   D %2 дам   угол 1 %3   угол 2 %4 мду</source>
        <translation>t %1 s   D %2 dam   angle 1 %3   angle 2 %4 mil</translation>
    </message>
    <message>
        <source>Календарь архива</source>
        <translation>Archive calendar</translation>
    </message>
    <message>
        <source>другие</source>
        <translation>others</translation>
    </message>
    <message>
        <source>Предыдущий месяц (PageUp)</source>
        <translation>Previous month (PageUp)</translation>
    </message>
    <message>
        <source>Следующий месяц (PageDown)</source>
        <translation>Next month (PageDown)</translation>
    </message>
    <message>
        <source>обработан</source>
        <translation>processed</translation>
    </message>
    <message>
        <source>без протокола</source>
        <translation>no protocol</translation>
    </message>
    <message>
        <source>только сырые данные</source>
        <translation>raw data only</translation>
    </message>
    <message>
        <source>идёт</source>
        <translation>in progress</translation>
    </message>
    <message>
        <source>заметки</source>
        <translation>notes</translation>
    </message>
    <message>
        <source>без сырых данных</source>
        <translation>no raw data</translation>
    </message>
    <message>
        <source>Сроков с выпуском: %1 из %2</source>
        <translation>Terms with an ascent: %1 of %2</translation>
    </message>
    <message>
        <source>без протокола: %1</source>
        <translation>no protocol: %1</translation>
    </message>
    <message>
        <source>без сырых данных: %1</source>
        <translation>no raw data: %1</translation>
    </message>
    <message>
        <source>с заметками: %1</source>
        <translation>with notes: %1</translation>
    </message>
    <message>
        <source>конечная высота: средняя %1 м, наименьшая %2 м</source>
        <translation>final height: mean %1 m, lowest %2 m</translation>
    </message>
    <message>
        <source>конечная высота: средняя %1 гпм, наименьшая %2 гпм</source>
        <translation>final height: mean %1 gpm, lowest %2 gpm</translation>
    </message>
    <message>
        <source>конечная высота: нет данных</source>
        <translation>final height: no data</translation>
    </message>
    <message>
        <source>конечная высота: читается ...</source>
        <translation>final height: reading ...</translation>
    </message>
    <message>
        <source>Климат архива…</source>
        <translation>Archive climatology…</translation>
    </message>
    <message>
        <source>Климатический фон</source>
        <translation>Climatological background</translation>
    </message>
    <message>
        <source>Разрез по времени…</source>
        <translation>Time-height section…</translation>
    </message>
    <message>
        <source>Климат архива</source>
        <translation>Archive climatology</translation>
    </message>
    <message>
        <source>С</source>
        <translation>From</translation>
    </message>
    <message>
        <source>по</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Месяцы</source>
        <translation>Months</translation>
    </message>
    <message>
        <source>Сроки</source>
        <translation>Terms</translation>
    </message>
    <message>
        <source>все</source>
        <translation>all</translation>
    </message>
    <message>
        <source>Вычислить</source>
        <translation>Compute</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Вычисление: месяц %1 (%2 из %3), выпусков %4</source>
        <translation>Computing: month %1 (%2 of %3), %4 ascents</translation>
    </message>
    <message>
        <source>Вычисление отменено</source>
        <translation>Computation cancelled</translation>
    </message>
    <message>
        <source>В выборке нет выпусков</source>
        <translation>No ascents in the selection</translation>
    </message>
    <message>
        <source>Выпусков: %1, пропущено: %2</source>
        <translation>Ascents: %1, skipped: %2</translation>
    </message>
    <message>
        <source>Неверный список: %1</source>
        <translation>Invalid list: %1</translation>
    </message>
    <message>
        <source>Климат по высотам</source>
        <translation>Climatology by height</translation>
    </message>
    <message>
        <source>Тропопаузы</source>
        <translation>Tropopauses</translation>
    </message>
    <message>
        <source>Температура и точка росы</source>
        <translation>Temperature and dew point</translation>
    </message>
    <message>
        <source>Скорость ветра</source>
        <translation>Wind speed</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Экспорт…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>Выбор папки для экспорта диаграммы</source>
        <translation>Choose the folder for the chart export</translation>
    </message>
    <message>
        <source>Температура, средняя</source>
        <translation>Mean temperature</translation>
    </message>
    <message>
        <source>± ско</source>
        <translation>± SD</translation>
    </message>
    <message>
        <source>10–90 %</source>
        <translation>10–90 %</translation>
    </message>
    <message>
        <source>Точка росы, средняя</source>
        <translation>Mean dew point</translation>
    </message>
    <message>
        <source>Скорость, средняя</source>
        <translation>Mean speed</translation>
    </message>
    <message>
        <source>Скорость среднего вектора</source>
        <translation>Vector mean wind speed</translation>
    </message>
    <message>
        <source>Высота, км</source>
        <translation>Height, km</translation>
    </message>
    <message>
        <source>Температура, °C</source>
        <translation>Temperature, °C</translation>
    </message>
    <message>
        <source>Скорость, м/с</source>
        <translation>Speed, m/s</translation>
    </message>
    <message>
        <source>Высота, гпм</source>
        <translation>Height, gpm</translation>
    </message>
    <message>
        <source>Число</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>T ср., °C</source>
        <translation>T mean, °C</translation>
    </message>
    <message>
        <source>T ско, °C</source>
        <translation>T SD, °C</translation>
    </message>
    <message>
        <source>T 10 %, °C</source>
        <translation>T 10 %, °C</translation>
    </message>
    <message>
        <source>T 50 %, °C</source>
        <translation>T 50 %, °C</translation>
    </message>
    <message>
        <source>T 90 %, °C</source>
        <translation>T 90 %, °C</translation>
    </message>
    <message>
        <source>Td ср., °C</source>
        <translation>Td mean, °C</translation>
    </message>
    <message>
        <source>Td ско, °C</source>
        <translation>Td SD, °C</translation>
    </message>
    <message>
        <source>U ср., %</source>
        <translation>U mean, %</translation>
    </message>
    <message>
        <source>Ветер ср., м/с</source>
        <translation>Mean wind, m/s</translation>
    </message>
    <message>
        <source>Напр. вектора, °</source>
        <translation>Vector direction, °</translation>
    </message>
    <message>
        <source>Устойчивость</source>
        <translation>Steadiness</translation>
    </message>
    <message>
        <source>Первая тропопауза</source>
        <translation>First tropopause</translation>
    </message>
    <message>
        <source>Вторая тропопауза</source>
        <translation>Second tropopause</translation>
    </message>
    <message>
        <source>Конечная высота</source>
        <translation>Final height</translation>
    </message>
    <message>
        <source>Высота ср., гпм</source>
        <translation>Mean height, gpm</translation>
    </message>
    <message>
        <source>Высота ско, гпм</source>
        <translation>Height SD, gpm</translation>
    </message>
    <message>
        <source>Отклонение от климата</source>
        <translation>Anomaly from climatology</translation>
    </message>
    <message>
        <source>Климат: среднее ± ско</source>
        <translation>Climatology: mean ± SD</translation>
    </message>
    <message>
        <source>Отклонение от климата (%1, срок %2 ч, выпусков %3)</source>
        <translation>Anomaly from climatology (%1, term %2 UTC, %3 ascents)</translation>
    </message>
    <message>
        <source>Отклонение на %1 км</source>
        <translation>Anomaly at %1 km</translation>
    </message>
    <message>
        <source>%1 °C (z = %2)</source>
        <translation>%1 °C (z = %2)</translation>
    </message>
    <message>
        <source>Тропопауза против климата</source>
        <translation>Tropopause compared with climatology</translation>
    </message>
    <message>
        <source>%1 гпм (z = %2), %3 °C</source>
        <translation>%1 gpm (z = %2), %3 °C</translation>
    </message>
    <message>
        <source>нет данных</source>
        <translation>no data</translation>
    </message>
    <message>
        <source>нет климата для этого месяца и срока</source>
        <translation>no climatology for this month and term</translation>
    </message>
    <message>
        <source>Разрез по времени</source>
        <translation>Time-height section</translation>
    </message>
    <message>
        <source>Дефицит точки росы, °C</source>
        <translation>Dew-point depression, °C</translation>
    </message>
    <message>
        <source>Влажность, %</source>
        <translation>Relative humidity, %</translation>
    </message>
    <message>
        <source>Скорость ветра, м/с</source>
        <translation>Wind speed, m/s</translation>
    </message>
    <message>
        <source>Отклонение температуры от климата месяца, °C</source>
        <translation>Temperature anomaly from the month&apos;s climatology, °C</translation>
    </message>
    <message>
        <source>Построить</source>
        <translation>Plot</translation>
    </message>
    <message>
        <source>Время (UTC)</source>
        <translation>Time (UTC)</translation>
    </message>
    <message>
        <source>первая тропопауза</source>
        <translation>first tropopause</translation>
    </message>
    <message>
        <source>Разрез месяца…</source>
        <translation>Section of the month…</translation>
    </message>
    <message>
        <source>В диапазоне нет выпусков</source>
        <translation>No ascents in the range</translation>
    </message>
    <message>
        <source>Данные зондирования (*.EDT)|*.EDT</source>
        <translation>Sounding data (*.EDT)|*.EDT</translation>
    </message>
    <message>
        <source>Таблицы выпуска (*.RES)|*.RES</source>
        <translation>Ascent tables (*.RES)|*.RES</translation>
    </message>
    <message>
        <source>Первичные данные телеметрии (*.TL?)|*.TL?</source>
        <translation>Raw telemetry data (*.TL?)|*.TL?</translation>
    </message>
    <message>
        <source>Первичные данные координат (*.CR?)|*.CR?</source>
        <translation>Raw coordinate data (*.CR?)|*.CR?</translation>
    </message>
    <message>
        <source>:Не могу создать файл</source>
        <translation>:Cannot create the file</translation>
    </message>
    <message>
        <source>:Ошибка открытия файла(ов)</source>
        <translation>:Error opening file(s)</translation>
    </message>
    <message>
        <source>Редактор заметок &quot;%1&quot; не запускается; его задаёт параметр &quot;%2&quot; в разделе [%3] файла %4</source>
        <translation>The notes editor &quot;%1&quot; does not start; it is set by the key &quot;%2&quot; in section [%3] of %4</translation>
    </message>
    <message>
        <source>Заметки</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>&amp;Сохранить</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Закрыть</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Сохранить изменения в заметках?</source>
        <translation>Save the changes to the notes?</translation>
    </message>
    <message>
        <source>:Ошибка записи файла</source>
        <translation>:Error writing the file</translation>
    </message>
    <message>
        <source>:Ошибка удаления файла(ов)</source>
        <translation>:Error deleting file(s)</translation>
    </message>
    <message>
        <source>Вставьте дискету в дисковод </source>
        <translation>Insert a floppy disk into the drive </translation>
    </message>
    <message>
        <source>:Ошибка копирования файла(ов)</source>
        <translation>:Error copying file(s)</translation>
    </message>
    <message>
        <source>это сам копируемый файл</source>
        <translation>it is the file being copied</translation>
    </message>
    <message>
        <source>&amp;Отмена</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Файл &quot;%1&quot; уже есть в папке &quot;%2&quot;.
Заменить его?</source>
        <translation>The file &quot;%1&quot; already exists in the folder &quot;%2&quot;.
Replace it?</translation>
    </message>
    <message>
        <source>подождите ...</source>
        <translation>please wait ...</translation>
    </message>
    <message>
        <source>Нет доступа к выбранному устройству!</source>
        <translation>No access to the selected device!</translation>
    </message>
    <message>
        <source>Невозможно создать </source>
        <translation>Cannot create </translation>
    </message>
    <message>
        <source>не является нормальным Zip архивом.</source>
        <translation>is not a valid Zip archive.</translation>
    </message>
    <message>
        <source>Не выбран ни один файл.</source>
        <translation>No file is selected.</translation>
    </message>
    <message>
        <source>Проблемы с отправкой файлов</source>
        <translation>Problems sending the files</translation>
    </message>
    <message>
        <source>: программа не найдена</source>
        <translation>: program not found</translation>
    </message>
    <message>
        <source>: программа не запустилась или прервана</source>
        <translation>: the program did not start or was interrupted</translation>
    </message>
    <message>
        <source>: код завершения </source>
        <translation>: exit code </translation>
    </message>
    <message>
        <source>Следить за выпуском</source>
        <translation>Follow the ascent</translation>
    </message>
    <message>
        <source>обновлено %1, %2 уровней</source>
        <translation>updated %1, %2 levels</translation>
    </message>
    <message>
        <source>нет файла </source>
        <translation>no file </translation>
    </message>
    <message>
        <source>не читается файл </source>
        <translation>cannot read the file </translation>
    </message>
    <message>
        <source>последний уровень ещё пишется: показаны %1 целых уровней</source>
        <translation>the last level is still being written: %1 complete levels shown</translation>
    </message>
    <message>
        <source>φ=%1°  λ=%2°   </source>
        <translation>φ=%1°  λ=%2°   </translation>
    </message>
    <message>
        <source>  (широта и долгота: не заданы AE_STN.INI [STATION] LATITUDE, LONGITUDE, ELEVATION)</source>
        <translation>  (latitude and longitude: AE_STN.INI [STATION] LATITUDE, LONGITUDE, ELEVATION not set)</translation>
    </message>
    <message>
        <source>Точка разрыва</source>
        <translation>Burst point</translation>
    </message>
    <message>
        <source>Точка выпуска</source>
        <translation>Launch point</translation>
    </message>
    <message>
        <source>φ=%1°  λ=%2°, %3 км по азимуту %4°, %5 гпм</source>
        <translation>φ=%1°  λ=%2°, %3 km at azimuth %4°, %5 gpm</translation>
    </message>
    <message>
        <source>координаты станции не заданы: AE_STN.INI [STATION] LATITUDE, LONGITUDE, ELEVATION</source>
        <translation>station position not set: AE_STN.INI [STATION] LATITUDE, LONGITUDE, ELEVATION</translation>
    </message>
    <message>
        <source>нет координат шара</source>
        <translation>no balloon coordinates</translation>
    </message>
    <message>
        <source>φ, λ: AE_STN.INI [STATION] %1   </source>
        <translation>φ, λ: AE_STN.INI [STATION] %1   </translation>
    </message>
    <message>
        <source>координаты станции не годятся: AE_STN.INI [STATION] %1</source>
        <translation>station position unusable: AE_STN.INI [STATION] %1</translation>
    </message>
    <message>
        <source>%1 не задан</source>
        <translation>%1 is not set</translation>
    </message>
    <message>
        <source>%1 «%2» — не десятичное число</source>
        <translation>%1 &quot;%2&quot; is not a decimal number</translation>
    </message>
    <message>
        <source>%1 «%2» — не от −%3 до %3</source>
        <translation>%1 &quot;%2&quot; is not between −%3 and %3</translation>
    </message>
    <message>
        <source>Архив Сомбрейн</source>
        <translation>Sombrein Archive</translation>
    </message>
    <message>
        <source>Архив Сомбрейн (посв. АЭ 22113)</source>
        <translation>Sombrein Archive (dedicated to upper-air station 22113)</translation>
    </message>
    <message>
        <source>: файл слишком велик (%1 байт)</source>
        <translation>: file too large (%1 bytes)</translation>
    </message>
    <message>
        <source>: имя папки не в кодировке UTF-8; программа не работает в папке с другим именем.</source>
        <translation>: the folder&apos;s name is not in UTF-8; the program does not work in a folder so named.</translation>
    </message>
    <message>
        <source>Архив (папки RESULT и DATA) не найден.
Укажите папку архива в командной строке: quorx-archive ПАПКА,
или ключом &quot;Архив&quot; в разделе [Установки] файла ARCHIVE.INI.</source>
        <translation>The archive (folders RESULT and DATA) was not found.
Name the archive folder on the command line: quorx-archive FOLDER,
or with the key &quot;Архив&quot; in section [Установки] of ARCHIVE.INI.</translation>
    </message>
    <message>
        <source>Выбрать папку архива?</source>
        <translation>Choose the archive folder?</translation>
    </message>
    <message>
        <source>Выбор папки архива</source>
        <translation>Choose the archive folder</translation>
    </message>
    <message>
        <source>: в папке нет архива (папки RESULT)</source>
        <translation>: the folder holds no archive (no RESULT folder)</translation>
    </message>
    <message>
        <source>Выбирайте мышкой закладки по левой стороне или используйте клавиши Ctrl-Tab</source>
        <translation>Choose a page with the mouse on the tabs at the left, or use the Ctrl-Tab keys</translation>
    </message>
    <message>
        <source>Инструкция</source>
        <translation>Instructions</translation>
    </message>
    <message>
        <source>Температура и Влажность</source>
        <translation>Temperature and humidity</translation>
    </message>
    <message>
        <source>Ветер</source>
        <translation>Wind</translation>
    </message>
    <message>
        <source>Траектория</source>
        <translation>Trajectory</translation>
    </message>
    <message>
        <source>Кривая подъема</source>
        <translation>Ascent curve</translation>
    </message>
    <message>
        <source>Телеметрия</source>
        <translation>Telemetry</translation>
    </message>
    <message>
        <source>Координаты</source>
        <translation>Coordinates</translation>
    </message>
    <message>
        <source>Данные из файла RES</source>
        <translation>Data from the RES file</translation>
    </message>
    <message>
        <source>Данные из файла RES для вторичного выпуска</source>
        <translation>Data from the RES file of the secondary ascent</translation>
    </message>
    <message>
        <source>     Краткая памятка (показывается только после запуска программы)</source>
        <translation>     Brief guide (shown only after the program starts)</translation>
    </message>
    <message>
        <source>Программа служит для просмотра данных сохраненных выпусков.</source>
        <translation>The program shows the data of the stored ascents.</translation>
    </message>
    <message>
        <source>Выберите пункт меню &quot;Выпуск/Открыть&quot; (Alt-P) и задайте дату и срок</source>
        <translation>Choose the menu item "Ascent/Open" (Alt-P) and give the date</translation>
    </message>
    <message>
        <source>выпуска для детального просмотра. Программа ищет, загружает и</source>
        <translation>and term of the ascent to view in detail. The program finds, loads</translation>
    </message>
    <message>
        <source>отображает в текстовом и графическом виде результаты обработки и</source>
        <translation>and shows, as text and as charts, the processing results and the</translation>
    </message>
    <message>
        <source>координатно-телеметрическую информацию. Для перехода к предыдущему</source>
        <translation>coordinate and telemetry data. To go to the previous or the next</translation>
    </message>
    <message>
        <source>или следующему выпуску выберите &quot;Выпуск/Открыть предыдущий&quot; (Alt-B)</source>
        <translation>ascent, choose "Ascent/Open previous" (Alt-B)</translation>
    </message>
    <message>
        <source>или &quot;Выпуск/Открыть следующий&quot; (Alt-N).</source>
        <translation>or &quot;Ascent/Open next&quot; (Alt-N).</translation>
    </message>
    <message>
        <source>Щелкните мышкой по закладкам слева или используйте клавиши Ctrl-Tab</source>
        <translation>Click the tabs at the left or use the Ctrl-Tab keys</translation>
    </message>
    <message>
        <source>для просмотра доступной информации.</source>
        <translation>to view the information available.</translation>
    </message>
    <message>
        <source>На диаграммах ориентируйтесь на цвет линий и цвет соответствующих</source>
        <translation>On the charts, match the colour of each line to the colour of its</translation>
    </message>
    <message>
        <source>координатных осей. Поэкспериментируйте с мышкой и графиками - нажмите</source>
        <translation>axis. Try the mouse on the charts: press the left or the right</translation>
    </message>
    <message>
        <source>левую или правую клавишу и двигайте мышкой по графику. Правая кнопка</source>
        <translation>button and move the mouse over the chart. The right button moves</translation>
    </message>
    <message>
        <source>обеспечивает перемещение графика, левая - масштабирование(при движении</source>
        <translation>the chart, the left one zooms (moving right and down zooms in,</translation>
    </message>
    <message>
        <source>вправо и вниз - увеличение, влево и вверх - возвращение к исходному</source>
        <translation>moving left and up returns to the original</translation>
    </message>
    <message>
        <source>масштабу).</source>
        <translation>scale).</translation>
    </message>
    <message>
        <source>При просмотре текущего выпуска (во время работы ПО Гразел) нажмите</source>
        <translation>While viewing the current ascent (while the Grazel software runs),</translation>
    </message>
    <message>
        <source>&quot;Правка/Обновить&quot; (SHift+Alt+P) или &quot;Правка/Обновить &apos;сырые&apos;&quot;</source>
        <translation>choose "Edit/Reload" (Alt+Shift+P) or "Edit/Reload 'raw'"</translation>
    </message>
    <message>
        <source>(SHift+Alt+P) для подзагрузки вновь поступивших данных - всех (для</source>
        <translation>(Shift+P) to load the newly arrived data: all of it (to load the</translation>
    </message>
    <message>
        <source>загрузки результатов обработки в ПО Гразел нужно предварительно выбрать</source>
        <translation>processing results, first choose "Ascent/Save" in the Grazel</translation>
    </message>
    <message>
        <source>&quot;Выпуск/Сохранить&quot;) или только координатно-телеметрических.</source>
        <translation>software) or the coordinates and telemetry only.</translation>
    </message>
    <message>
        <source>Выберите пункт меню &quot;Правка/Заметки/Редактировать&quot; (Alt+C) для</source>
        <translation>Choose the menu item &quot;Edit/Notes/Edit&quot; (Alt+C) to</translation>
    </message>
    <message>
        <source>создания/редактирования файла с заметками/комментариями по выпуску.</source>
        <translation>create or edit the file of notes and comments on the ascent.</translation>
    </message>
    <message>
        <source>Для одновременной загрузки еще одного (предыдущего или следующего)</source>
        <translation>To load one more ascent (the previous or the next) beside the</translation>
    </message>
    <message>
        <source>выпуска для сравнительного анализа выберите пункт меню</source>
        <translation>first for comparison, choose the menu item</translation>
    </message>
    <message>
        <source>&quot;Выпуск/Вторичный предыдущий&quot; (Shift+Alt+B) или &quot;Вторичный следующий&quot;</source>
        <translation>"Ascent/Secondary previous" (Alt+Shift+B) or "Secondary next"</translation>
    </message>
    <message>
        <source>(Shift+Alt+B) (на графиках эти данные отображаются отдельными точками</source>
        <translation>(Alt+Shift+N) (the charts show these data as separate points,</translation>
    </message>
    <message>
        <source>в отличие от данных первичного выпуска, отображаемых сплошными линиями).</source>
        <translation>unlike the primary ascent&apos;s data, drawn as solid lines).</translation>
    </message>
    <message>
        <source>Выход из программы: &quot;Выпуск/Выход&quot; или Alt-X или Alt-F4 или кнопка</source>
        <translation>To quit the program: &quot;Ascent/Exit&quot; or Alt-X or Alt-F4 or the close</translation>
    </message>
    <message>
        <source>закрытия в верхнем правом углу окна.</source>
        <translation>button in the top right corner of the window.</translation>
    </message>
    <message>
        <source>Другие возможности программы описаны в файле АРХИВ.DOC.</source>
        <translation>Other features are described in the manual (man quorx-archive).</translation>
    </message>
    <message>
        <source>Выберите пункт меню Выпуск/Вторичный(Alt-S) для загрузки еще одного зонда</source>
        <translation>Choose the menu item Ascent/Secondary (Alt-S) to load one more</translation>
    </message>
    <message>
        <source>для сравнительного анализа</source>
        <translation>ascent for comparison</translation>
    </message>
    <message>
        <source>&amp;Выпуск</source>
        <translation>&amp;Ascent</translation>
    </message>
    <message>
        <source>Загрузка данных</source>
        <translation>Loading data</translation>
    </message>
    <message>
        <source>&amp;Открыть</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>Открыть &amp;предыдущий</source>
        <translation>Open &amp;previous</translation>
    </message>
    <message>
        <source>Открыть &amp;следующий</source>
        <translation>Open &amp;next</translation>
    </message>
    <message>
        <source>&amp;Вторичный</source>
        <translation>&amp;Secondary</translation>
    </message>
    <message>
        <source>&amp;Вторичный предыдущий</source>
        <translation>&amp;Secondary previous</translation>
    </message>
    <message>
        <source>&amp;Вторичный следующий</source>
        <translation>&amp;Secondary next</translation>
    </message>
    <message>
        <source>Копировать на дискету</source>
        <translation>Copy to floppy disk</translation>
    </message>
    <message>
        <source>&quot;Сырые&quot; данные..</source>
        <translation>&quot;Raw&quot; data..</translation>
    </message>
    <message>
        <source>Результаты обработки..</source>
        <translation>Processing results..</translation>
    </message>
    <message>
        <source>Все файлы..</source>
        <translation>All files..</translation>
    </message>
    <message>
        <source>Протокол..</source>
        <translation>Protocol..</translation>
    </message>
    <message>
        <source>Отправить по e-mail</source>
        <translation>Send by e-mail</translation>
    </message>
    <message>
        <source>Вы&amp;ход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Выход из программы</source>
        <translation>Quit the program</translation>
    </message>
    <message>
        <source>&amp;Правка</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>Обновить</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>Обновить &quot;сырые&quot;</source>
        <translation>Reload &quot;raw&quot;</translation>
    </message>
    <message>
        <source>Отменить увеличение</source>
        <translation>Undo zoom</translation>
    </message>
    <message>
        <source>Очистить вторичный</source>
        <translation>Clear secondary</translation>
    </message>
    <message>
        <source>Копировать &quot;как есть&quot;</source>
        <translation>Copy &quot;as is&quot;</translation>
    </message>
    <message>
        <source>Копировать выделение</source>
        <translation>Copy selection</translation>
    </message>
    <message>
        <source>Редактировать</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>&amp;Сервис</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>Печатать выделение</source>
        <translation>Print selection</translation>
    </message>
    <message>
        <source>Экспорт диаграммы</source>
        <translation>Export chart</translation>
    </message>
    <message>
        <source>Файлы</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>Метки на траектории</source>
        <translation>Marks on the trajectory</translation>
    </message>
    <message>
        <source>&amp;Установки</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>Автопоиск выпусков</source>
        <translation>Find ascents automatically</translation>
    </message>
    <message>
        <source>Автопоиск &quot;сырых&quot; данных</source>
        <translation>Find &quot;raw&quot; data automatically</translation>
    </message>
    <message>
        <source>Периодичность зондирования</source>
        <translation>Sounding schedule</translation>
    </message>
    <message>
        <source>&amp;Интервал зондирования</source>
        <translation>Sounding &amp;interval</translation>
    </message>
    <message>
        <source>Настройки принтера..</source>
        <translation>Printer setup…</translation>
    </message>
    <message>
        <source>Архивировать для отправки</source>
        <translation>Zip for sending</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Введите интервал зондирования</source>
        <translation>Enter the sounding interval</translation>
    </message>
    <message>
        <source>Интервал (6-24ч):</source>
        <translation>Interval (6-24 h):</translation>
    </message>
    <message>
        <source>Возврат</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Наши координаты</source>
        <translation>Contact us</translation>
    </message>
    <message>
        <source>Архив Сомбрейн 2005-2026</source>
        <translation>Sombrein Archive 2005-2026</translation>
    </message>
    <message>
        <source>Версия %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Группа разработки программ аэрологической станции</source>
        <translation>Upper-air station software development group</translation>
    </message>
    <message>
        <source>Зеркало домашней страницы</source>
        <translation>Home page mirror</translation>
    </message>
    <message>
        <source>e-mail</source>
        <translation>e-mail</translation>
    </message>
    <message>
        <source>:Ошибка чтения файла(ов)</source>
        <translation>:Error reading file(s)</translation>
    </message>
    <message>
        <source>Выбор выпуска</source>
        <translation>Choose an ascent</translation>
    </message>
    <message>
        <source>Найдите таблицу выпуска </source>
        <translation>Find the table of ascent </translation>
    </message>
    <message>
        <source>Найдите данные телеметрии выпуска </source>
        <translation>Find the telemetry data of ascent </translation>
    </message>
    <message>
        <source>Найдите данные координат выпуска </source>
        <translation>Find the coordinate data of ascent </translation>
    </message>
    <message>
        <source>Выбор вторичного выпуска</source>
        <translation>Choose the secondary ascent</translation>
    </message>
    <message>
        <source>Найдите таблицу вторичного выпуска </source>
        <translation>Find the table of the secondary ascent </translation>
    </message>
    <message>
        <source>Не удается создать файл &quot;%1&quot;. %2</source>
        <translation>Cannot create the file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Ошибка печати</source>
        <translation>Printing error</translation>
    </message>
    <message>
        <source>Принтер &quot;%1&quot; остановлен: задание ждёт в очереди</source>
        <translation>The printer &quot;%1&quot; is stopped: the job waits in its queue</translation>
    </message>
    <message>
        <source>Служба печати CUPS не запущена</source>
        <translation>The CUPS print service is not running</translation>
    </message>
    <message>
        <source>В системе нет ни одного принтера</source>
        <translation>The system has no printer</translation>
    </message>
    <message>
        <source>Печать в файл (PDF)</source>
        <translation>Print to file (PDF)</translation>
    </message>
    <message>
        <source>Напечатать через &quot;%1&quot;?</source>
        <translation>Print with &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Выпуск %1</source>
        <translation>Ascent %1</translation>
    </message>
    <message>
        <source>, срок %1</source>
        <translation>, term %1</translation>
    </message>
    <message>
        <source>HH ч</source>
        <translation>HH &apos;UTC&apos;</translation>
    </message>
    <message>
        <source>, вторичный %1</source>
        <translation>, secondary %1</translation>
    </message>
    <message>
        <source>, станция %1</source>
        <translation>, station %1</translation>
    </message>
    <message>
        <source>%1, лист %2</source>
        <translation>%1, page %2</translation>
    </message>
    <message>
        <source>Дата и срок первичного?</source>
        <translation>Date and term of the primary ascent?</translation>
    </message>
    <message>
        <source>Дата и срок вторичного?</source>
        <translation>Date and term of the secondary ascent?</translation>
    </message>
    <message>
        <source>&amp;Дата</source>
        <translation>&amp;Date</translation>
    </message>
    <message>
        <source>&amp;Срок</source>
        <translation>&amp;Term</translation>
    </message>
    <message>
        <source>&amp;Выбор файла</source>
        <translation>Choose &amp;file</translation>
    </message>
    <message>
        <source>O&amp;К</source>
        <translation>O&amp;K</translation>
    </message>
    <message>
        <source>Попробовать поискать автоматически?</source>
        <translation>Try to search automatically?</translation>
    </message>
    <message>
        <source>Ближайших выпусков в станадртные сроки нет!
Попробуйте задать другой срок или найти нужный файл</source>
        <translation>No nearby ascents at the standard terms!
Try another term or find the file you need</translation>
    </message>
    <message>
        <source>: Файл не найден</source>
        <translation>: File not found</translation>
    </message>
    <message>
        <source>: Папка не найдена</source>
        <translation>: Folder not found</translation>
    </message>
    <message>
        <source>Давление у земли: в строке протокола «%1» нет числа</source>
        <translation>Surface pressure: the protocol line "%1" holds no number</translation>
    </message>
    <message>
        <source>Давление у земли в протоколе (%1 гПа) вне %2–%3 гПа: не использовано</source>
        <translation>Surface pressure in the protocol (%1 hPa) outside %2–%3 hPa: not used</translation>
    </message>
    <message>
        <source>Давление у земли: неверное регулярное выражение «%1», взято выражение по умолчанию</source>
        <translation>Surface pressure: invalid regular expression "%1", the default expression is used</translation>
    </message>
    <message>
        <source>Давление в уровнях: %1 знач. вне %2–%3 гПа или не убывают с высотой (первое на уровне %4, %5 гПа): не использованы</source>
        <translation>Pressure in the levels: %1 values outside %2–%3 hPa or not decreasing with height (the first at level %4, %5 hPa): not used</translation>
    </message>
    <message>
        <source>Давление у земли, заданное пользователем (%1 гПа), вне %2–%3 гПа: не использовано</source>
        <translation>Surface pressure given by the user (%1 hPa) outside %2–%3 hPa: not used</translation>
    </message>
    <message>
        <source>Давление у земли «%1» не число</source>
        <translation>Surface pressure "%1" is not a number</translation>
    </message>
    <message>
        <source>Давление у земли %1 гПа вне %2–%3 гПа</source>
        <translation>Surface pressure %1 hPa outside %2–%3 hPa</translation>
    </message>
    <message>
        <source>Давление у земли: выпуск не открыт</source>
        <translation>Surface pressure: no ascent is open</translation>
    </message>
    <message>
        <source>%1: Ошибка чтения файла(ов)</source>
        <translation>%1: Error reading file(s)</translation>
    </message>
    <message>
        <source>%1: файл повреждён, давление не сохранено</source>
        <translation>%1: the file is damaged, the pressure is not kept</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Аэрограмма</source>
        <translation>Skew-T log-p</translation>
    </message>
    <message>
        <source>Аэрологическая диаграмма: косоугольная T – lg p</source>
        <translation>Aerological diagram: skew-T log-p</translation>
    </message>
    <message>
        <source>p, гПа</source>
        <translation>p, hPa</translation>
    </message>
    <message>
        <source>LCL</source>
        <translation>LCL</translation>
    </message>
    <message>
        <source>LFC</source>
        <translation>LFC</translation>
    </message>
    <message>
        <source>EL</source>
        <translation>EL</translation>
    </message>
    <message>
        <source>0–10 км, м/с</source>
        <translation>0–10 km, m/s</translation>
    </message>
    <message>
        <source>Давление у земли %1 гПа (%2)</source>
        <translation>Surface pressure %1 hPa (%2)</translation>
    </message>
    <message>
        <source>вторичный: %1 гПа (%2)</source>
        <translation>secondary: %1 hPa (%2)</translation>
    </message>
    <message>
        <source>CAPE %1 Дж/кг, CIN %2 Дж/кг</source>
        <translation>CAPE %1 J/kg, CIN %2 J/kg</translation>
    </message>
    <message>
        <source>задано</source>
        <translation>given</translation>
    </message>
    <message>
        <source>в уровнях</source>
        <translation>in the levels</translation>
    </message>
    <message>
        <source>протокол</source>
        <translation>protocol</translation>
    </message>
    <message>
        <source>оценка</source>
        <translation>estimate</translation>
    </message>
    <message>
        <source>по протоколу %1 гПа</source>
        <translation>%1 hPa in the protocol</translation>
    </message>
    <message>
        <source>p %1 гПа   H %2 гпм   T %3 °C   Td %4 °C   θ %5 K   θe %6 K   r %7 г/кг</source>
        <translation>p %1 hPa   H %2 gpm   T %3 °C   Td %4 °C   θ %5 K   θe %6 K   r %7 g/kg</translation>
    </message>
    <message>
        <source>p %1 гПа   T %2 °C</source>
        <translation>p %1 hPa   T %2 °C</translation>
    </message>
    <message>
        <source>Давление у земли, гПа</source>
        <translation>Surface pressure, hPa</translation>
    </message>
    <message>
        <source>Давление у земли для этого выпуска; пустое поле: давление из протокола или оценка</source>
        <translation>Surface pressure of this ascent; an empty field: the protocol&apos;s pressure or an estimate</translation>
    </message>
    <message>
        <source>LCL, гПа / гпм</source>
        <translation>LCL, hPa / gpm</translation>
    </message>
    <message>
        <source>LFC, гПа</source>
        <translation>LFC, hPa</translation>
    </message>
    <message>
        <source>EL, гПа</source>
        <translation>EL, hPa</translation>
    </message>
    <message>
        <source>SBCAPE, Дж/кг</source>
        <translation>SBCAPE, J/kg</translation>
    </message>
    <message>
        <source>SBCIN, Дж/кг</source>
        <translation>SBCIN, J/kg</translation>
    </message>
    <message>
        <source>MLCAPE, Дж/кг</source>
        <translation>MLCAPE, J/kg</translation>
    </message>
    <message>
        <source>MLCIN, Дж/кг</source>
        <translation>MLCIN, J/kg</translation>
    </message>
    <message>
        <source>MUCAPE, Дж/кг</source>
        <translation>MUCAPE, J/kg</translation>
    </message>
    <message>
        <source>Индекс плавучести (LI), °C</source>
        <translation>Lifted index (LI), °C</translation>
    </message>
    <message>
        <source>Индекс Шоуолтера, °C</source>
        <translation>Showalter index, °C</translation>
    </message>
    <message>
        <source>K-индекс, °C</source>
        <translation>K index, °C</translation>
    </message>
    <message>
        <source>Total Totals, °C</source>
        <translation>Total Totals, °C</translation>
    </message>
    <message>
        <source>Осаждаемая вода, мм</source>
        <translation>Precipitable water, mm</translation>
    </message>
    <message>
        <source>Уровень замерзания, гпм</source>
        <translation>Freezing level, gpm</translation>
    </message>
    <message>
        <source>Сдвиг ветра 0–6 км, м/с</source>
        <translation>Bulk wind shear 0–6 km, m/s</translation>
    </message>
    <message>
        <source>—</source>
        <translation>—</translation>
    </message>
    <message>
        <source>Индексы устойчивости</source>
        <translation>Stability indices</translation>
    </message>
    <message>
        <source>Заметки к выпуску:</source>
        <translation>Notes on ascent:</translation>
    </message>
    <message>
        <source>Станция %1    Выпуск %2    Срок %3</source>
        <translation>Station %1    Ascent %2    Term %3</translation>
    </message>
    <message>
        <source>Время выпуска: %1</source>
        <translation>Release time: %1</translation>
    </message>
    <message>
        <source>Уровней: %1    Продолжительность: %2 с</source>
        <translation>Levels: %1    Duration: %2 s</translation>
    </message>
    <message>
        <source>    Высота: %1 гпм</source>
        <translation>    Height: %1 gpm</translation>
    </message>
    <message>
        <source>Тропопауза: %1 гпм, %2 °C</source>
        <translation>Tropopause: %1 gpm, %2 °C</translation>
    </message>
    <message>
        <source>Макс. ветер: %1 м/с, %2°, %3 гпм</source>
        <translation>Max. wind: %1 m/s, %2°, %3 gpm</translation>
    </message>
    <message>
        <source>BMP</source>
        <translation>BMP</translation>
    </message>
    <message>
        <source>WMF</source>
        <translation>WMF</translation>
    </message>
    <message>
        <source>PNG</source>
        <translation>PNG</translation>
    </message>
    <message>
        <source>SVG</source>
        <translation>SVG</translation>
    </message>
    <message>
        <source>PDF</source>
        <translation>PDF</translation>
    </message>
    <message>
        <source>: Ошибка записи файла; язык не сохранён</source>
        <translation>: Error writing the file; the language is not kept</translation>
    </message>
</context>
</TS>
