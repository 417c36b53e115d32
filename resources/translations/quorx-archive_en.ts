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
</context>
</TS>
