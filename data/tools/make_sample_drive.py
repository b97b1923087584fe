#!/usr/bin/env python3
"""Writes the sample drive's definition (initial-data) file, comment.csv and
FNC_PARM.INI into data/program. The sample drive is the one the simulated
drive of hubvox stands for: an elevator drive (type 14), 400 V class
(voltage code 4), region 3 (initial-setting variant u97 = 2), capacity
code 16 (18.5 kW), model selector K69 = 0, initial-data version W87 = 1203.

It also writes the initial data of two more models of the drive family,
which the simulated drive becomes through hubvox's "model" command:
version 1100, an older firmware of the same drive that lacks the codes
added since (F44, K21, K23, n00), and version 5010, the R model (versions
from 50 up, model selector K69 = 1, the model tables of "ModelRavoR.ini").

Run it after changing the table below; the files it writes are committed.
Texts must not contain commas (the field separator)."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAM = os.path.join(HERE, "..", "program")

GROUPS = {"F": 0, "E": 1, "C": 2, "P": 3, "H": 4, "y": 14, "L": 9, "r": 10,
          "S": 7, "M": 8, "W": 15, "X": 16, "u": 250, "K": 253, "n": 251}
WRITE_CLASS = {"u": 1, "K": 2, "n": 2}


def code(name, title, unit, attr, lo, hi, default, text, shown=1, runlock=0,
         protect=0, hextype=0, cancel=0, vclass=0, lista=0, listb=0):
    """default: one value for every variant, or six values (u97 0 to 5)."""
    variants = list(default) if isinstance(default, (list, tuple)) else [default] * 6
    return dict(name=name, title=title, unit=unit, attr=attr, lo=lo, hi=hi,
                variants=variants, text=text, shown=shown, runlock=runlock,
                protect=protect, hextype=hextype, cancel=cancel, vclass=vclass,
                lista=lista, listb=listb)


def speed(name, title, default, text, lo=0.0, hi=3600.0, **kw):
    return code(name, title, "r/min", 37, lo, hi, default, text, **kw)


# Setup codes first, in the order "Kemrin.INI" [SetupFunc] lists them.
SETUP = ["C21", "F03", "P01"]

CODES = [
    # F: fundamental functions
    code("F00", "Data protection", "-", 1, 0, 1, 0,
         "0: Function code data can be edited.\n1: Function code data is protected against editing.",
         lista=1, listb=2),
    code("F01", "Speed command", "-", 1, 0, 4, 0,
         "Selects the source of the speed command.\n0: Multistep speed by terminals\n1: Analog input\n4: Serial link",
         lista=1, listb=3),
    code("F03", "Maximum speed", "r/min", 1, 150, 3600, 1500,
         "Maximum speed of the motor in r/min. All speed codes refer to it when the speed unit is m/min.",
         runlock=1),
    code("F04", "Rated speed", "r/min", 1, 150, 3600, 1500, "Rated speed of the motor.", runlock=1),
    code("F05", "Rated voltage", "V", 1, 160, 500, 400,
         "Rated output voltage of the drive.", runlock=1, vclass=1),
    code("F07", "Acceleration time 1", "s", 5, 0.0, 99.99, 1.80,
         "Time from zero speed to the maximum speed."),
    code("F08", "Deceleration time 1", "s", 5, 0.0, 99.99, 1.80,
         "Time from the maximum speed to zero speed."),
    code("F09", "Torque boost", "%", 3, 0.0, 20.0, 0.0, "Boost of the output voltage at low speed."),
    code("F10", "Electronic thermal overload: select", "-", 1, 1, 2, 1,
         "1: For a general-purpose motor\n2: For a motor with separate cooling fan"),
    code("F11", "Electronic thermal overload: level", "A", 6, 0.0, 300.0, 37.0,
         "Current level of the electronic thermal overload."),
    code("F12", "Electronic thermal overload: time constant", "min", 3, 0.5, 75.0, 5.0,
         "Thermal time constant of the motor."),
    speed("F20", "DC braking: start speed", 0.0, "Speed at which DC braking starts.", hi=60.0),
    speed("F23", "Starting speed", 0.5, "Speed at which the drive starts its output.", hi=150.0),
    code("F24", "Starting speed: holding time", "s", 5, 0.0, 10.0, 0.0, "Time the starting speed is held."),
    speed("F25", "Stop speed", 0.1, "Speed below which the output stops.", hi=150.0),
    code("F42", "Control mode", "-", 1, 0, 2, 0,
         "0: Vector control with speed sensor\n1: Vector control for synchronous motor\n2: V/f control",
         runlock=1),
    code("F44", "Current limiter: level", "%", 1, 100, 300, 200,
         "Output current limit in percent of the drive's rated current.", cancel=1),
    # E: extension terminals
    code("E01", "Terminal X1 function", "-", 1, 0, 127, 0, "Function assigned to input terminal X1.", runlock=1),
    code("E02", "Terminal X2 function", "-", 1, 0, 127, 1, "Function assigned to input terminal X2.", runlock=1),
    code("E03", "Terminal X3 function", "-", 1, 0, 127, 2, "Function assigned to input terminal X3.", runlock=1),
    code("E04", "Terminal X4 function", "-", 1, 0, 127, 8, "Function assigned to input terminal X4.", runlock=1),
    code("E20", "Terminal Y1 function", "-", 1, 0, 127, 0, "Function assigned to output terminal Y1.", runlock=1),
    code("E21", "Terminal Y2 function", "-", 1, 0, 127, 1, "Function assigned to output terminal Y2.", runlock=1),
    code("E27", "Relay output 30A/B/C function", "-", 1, 0, 127, 99,
         "Function assigned to the alarm relay output.", runlock=1),
    speed("E31", "Speed detection: level", 1400.0, "Speed above which the speed detection signal turns on."),
    code("E43", "LED monitor: item", "-", 1, 0, 20, 0, "Item shown on the keypad's LED monitor."),
    code("E61", "Analog input 12: function", "-", 1, 0, 20, 0, "Function of the analog input terminal 12."),
    code("E98", "Terminal FWD function", "-", 1, 0, 127, 98, "Function assigned to input terminal FWD.",
         runlock=1),
    code("E99", "Terminal REV function", "-", 1, 0, 127, 99, "Function assigned to input terminal REV.",
         runlock=1),
    # C: control functions and speeds
    speed("C03", "Battery operation speed", 30.0, "Speed used while running from the battery.", hi=1800.0),
    speed("C04", "Multistep speed: zero speed", 0.0, "Speed selected by the terminal combination 0.", hi=1800.0),
    speed("C05", "Multistep speed: manual speed (middle)", 300.0, "Speed selected by the terminal combination 1."),
    speed("C06", "Multistep speed: maintenance speed", 150.0, "Speed selected by the terminal combination 2."),
    speed("C07", "Multistep speed: creep speed", 50.0, "Speed selected by the terminal combination 3."),
    speed("C08", "Multistep speed: manual speed (low)", 100.0, "Speed selected by the terminal combination 4."),
    speed("C09", "Multistep speed: low speed", 600.0, "Speed selected by the terminal combination 5."),
    speed("C10", "Multistep speed: middle speed", 1200.0, "Speed selected by the terminal combination 6."),
    speed("C11", "Multistep speed: high speed", 1500.0, "Speed selected by the terminal combination 7."),
    code("C21", "Speed command unit", "-", 1, 0, 2, 0,
         "Unit of the speed codes.\n0: r/min\n1: m/min\n2: Hz\nChanging it converts every speed code.",
         runlock=1, lista=1, listb=3),
    # P: motor
    code("P01", "Motor: number of poles", "Pole", 1, 2, 100, 4,
         "Number of poles of the motor. It relates r/min and Hz.", runlock=1),
    code("P02", "Motor: rated capacity", "kW", 19, 0.1, 55.0, 18.5, "Rated capacity of the motor.",
         runlock=1, vclass=2),
    code("P03", "Motor: rated current", "A", 6, 3.7, 74.0, 37.0, "Rated current of the motor.", runlock=1,
         vclass=2),
    code("P06", "Motor: no-load current", "A", 6, 0.0, 300.0, 14.8, "No-load current of the motor.", runlock=1),
    code("P07", "Motor: %R1", "%", 5, 0.0, 50.0, 4.20, "Primary resistance of the motor in percent."),
    code("P08", "Motor: %X", "%", 5, 0.0, 50.0, 12.50, "Leakage reactance of the motor in percent."),
    code("P12", "Motor: rated slip", "Hz", 5, 0.0, 15.0, 1.25, "Rated slip frequency of the motor."),
    # H: high-performance functions
    code("H03", "Data initialization", "-", 1, 0, 2, 0,
         "0: Manual setting\n1: Return every code to its factory setting\n2: Initialize the motor constants",
         runlock=1),
    code("H04", "Auto-reset: times", "-", 1, 0, 10, 0, "Number of automatic alarm resets."),
    code("H05", "Auto-reset: reset interval", "s", 3, 0.5, 20.0, 5.0, "Interval between automatic resets."),
    code("H06", "Cooling fan ON/OFF control", "min", 1, 0, 600, 32767,
         "Time until the cooling fan stops after the drive stops. 999 keeps the fan running.", cancel=1),
    code("H26", "PTC thermistor: mode", "-", 1, 0, 2, 0, "0: Disabled\n1: Alarm\n2: Warning"),
    code("H30", "Serial link: function select", "-", 1, 0, 10, [0, 0, 3, 3, 0, 0],
         "Selects which commands the serial link gives.", runlock=1, listb=8),
    code("H42", "Capacitance of DC link capacitor", "-", 14, 0, 65535, 0,
         "Measured capacitance of the DC link capacitor.", hextype=1),
    code("H43", "Cumulative run time of cooling fan", "h", 1, 0, 65535, 0,
         "Cumulative run time of the cooling fan in hours.", protect=1),
    code("H47", "Initial capacitance of DC link capacitor", "-", 14, 0, 65535, 0,
         "Capacitance of the DC link capacitor when shipped.", hextype=1),
    code("H64", "Zero speed holding time", "s", 5, 0.0, 10.0, 0.50, "Time zero speed is held at start."),
    code("H65", "Starting speed: soft start time", "s", 5, 0.0, 60.0, 0.0,
         "Time to reach the starting speed."),
    code("H67", "Stop speed: holding time", "s", 5, 0.0, 10.0, 0.50, "Time the stop speed is held."),
    code("H80", "Output current fluctuation damping gain", "-", 5, 0.0, 1.0, 0.20,
         "Gain that damps fluctuations of the output current."),
    code("H98", "Protection and maintenance function", "-", 14, 0, 255, 0x53,
         "Bits that switch protections and maintenance functions.", hextype=1),
    code("H99", "Factory adjustment", "-", 1, 0, 9999, 0, "Reserved for factory adjustment.", shown=0),
    # y: links
    code("y01", "RS-485 setting 1: station address", "-", 1, 1, 255, 1, "Station address on the RS-485 link."),
    code("y04", "RS-485 setting 1: baud rate", "-", 1, 0, 4, 3,
         "0: 2400 bit/s\n1: 4800 bit/s\n2: 9600 bit/s\n3: 19200 bit/s\n4: 38400 bit/s"),
    code("y21", "Link 2: station address", "-", 1, 1, 255, 1, "Station address of the second link.",
         shown=0),
    code("y22", "Link 2: communication error processing", "-", 1, 0, 3, 0,
         "Reaction to an error on the second link.", shown=0),
    code("y23", "Link 2: timer", "s", 3, 0.0, 60.0, 2.0, "Time until a link error is reported.", shown=0),
    code("y24", "Link 2: baud rate", "-", 1, 0, 4, 3, "Baud rate of the second link.", shown=0),
    code("y33", "Link 2: no-response error detection time", "s", 1, 0, 60, 0,
         "0: No detection\n1 to 60: Detection time", shown=0),
    code("y99", "Loader link function", "-", 1, 0, 3, 0,
         "0: Follows H30 and y98\n1: Speed command from the loader\n2: Run command from the loader\n3: Both"),
    # L: lift functions
    code("L02", "Encoder: pulses per revolution", "P/R", 1, 360, 60000, 1024,
         "Pulses per revolution of the speed encoder.", runlock=1),
    code("L03", "Magnetic pole position offset: tuning", "-", 1, 0, 4, 0,
         "Starts the tuning of the magnetic pole position offset.", runlock=1),
    code("L04", "Magnetic pole position offset", "deg", 3, 0.0, 359.9, 0.0,
         "Offset of the magnetic pole position of a synchronous motor; its tuning (L03) finds it.", runlock=1),
    code("L19", "S-curve setting 1", "%", 1, 0, 50, 20, "Rounding of the speed curve at its start."),
    code("L31", "Elevator parameter: rated speed", "m/min", 3, 1.0, 999.9, [60.0, 60.0, 90.0, 90.0, 60.0, 60.0],
         "Speed of the car in m/min at the maximum speed F03.", runlock=1),
    code("L36", "ASR: P constant at high speed", "-", 5, 0.01, 200.0, 10.0,
         "Proportional gain of the speed regulator at high speed."),
    code("L38", "ASR: P constant at low speed", "-", 5, 0.01, 200.0, 10.0,
         "Proportional gain of the speed regulator at low speed."),
    speed("L40", "ASR switching speed 1", 150.0, "Speed at which the speed regulator switches its gains."),
    code("L56", "End timing of torque bias", "s", 5, 0.0, 20.0, 0.20, "Time the torque bias is held."),
    code("L80", "Brake control: mode", "-", 1, 1, 2, 1, "1: Brake released by the run command\n2: By the current"),
    code("L82", "Brake control: ON delay time", "s", 5, 0.0, 10.0, 0.20,
         "Delay until the brake signal turns on after starting."),
    code("L99", "Control switch", "-", 14, 0, 255, 0, "Bits that switch lift control functions.", hextype=1),
    # r: drive state
    code("r67", "Processing state", "-", 14, 0, 65535, 0, "State of the drive's own processing.", shown=0,
         protect=1),
    # S: commands through the link
    code("S01", "Speed command", "-", 2, -32768, 32767, 0, "Speed command through the link.", shown=0),
    code("S06", "Run operation command", "-", 14, 0, 65535, 0, "Run command bits through the link.", shown=0),
    code("S07", "Universal DO", "-", 14, 0, 65535, 0, "Output terminal bits through the link.", shown=0),
    code("S19", "Acceleration and deceleration time", "s", 5, 0.0, 99.99, 1.80,
         "Acceleration and deceleration time through the link.", shown=0),
    # M: monitor
    code("M09", "Output frequency", "Hz", 5, 0.0, 655.35, 0.0, "Output frequency.", protect=1, shown=0),
    code("M11", "Output current", "A", 6, 0.0, 300.0, 0.0, "Output current.", protect=1, shown=0),
    code("M12", "Output voltage", "V", 3, 0.0, 1000.0, 0.0, "Output voltage.", protect=1, shown=0),
    code("M14", "Operating status", "-", 14, 0, 65535, 0,
         "Operating status bits: bit 0 forward; bit 1 reverse.", protect=1, shown=0),
    code("M16", "Alarm code", "-", 14, 0, 65535, 0, "Latest alarm code.", protect=1, shown=0),
    code("M23", "Drive type code", "-", 14, 0, 65535, 0xE034, "Type code of the drive: type; region; voltage.",
         protect=1, shown=0),
    # W: monitor 2
    code("W01", "Drive status", "-", 14, 0, 65535, 0, "Status bits of the drive.", protect=1, shown=0),
    speed("W05", "Detected speed", 0.0, "Speed detected by the encoder.", protect=1, shown=0),
    speed("W08", "Speed command value", 0.0, "Speed command after the speed curve.", protect=1, shown=0),
    speed("W09", "Motor speed", 0.0, "Speed of the motor.", protect=1, shown=0),
    code("W10", "Reference speed (final)", "Hz", 22, 0.0, 655.35, 0.0, "Final reference frequency.",
         protect=1, shown=0),
    code("W40", "Input terminal status", "-", 14, 0, 65535, 0, "Bits of the input terminals.", protect=1,
         shown=0),
    code("W87", "Initial data version", "-", 1, 0, 9999, 1203, "Version of the drive's initial data.",
         protect=1, shown=0),
    # X: alarm history
    code("X10", "Alarm history: latest", "-", 14, 0, 65535, 0, "Latest alarm.", protect=1, shown=0),
    code("X11", "Alarm history: last", "-", 14, 0, 65535, 0, "Alarm before the latest.", protect=1, shown=0),
    code("X12", "Alarm history: second last", "-", 14, 0, 65535, 0, "Second alarm before the latest.",
         protect=1, shown=0),
    code("X13", "Alarm history: third last", "-", 14, 0, 65535, 0, "Third alarm before the latest.",
         protect=1, shown=0),
    # u: drive information
    code("u96", "Drive type", "-", 14, 0, 65535, 0xE034,
         "Type word of the drive: bits 12 to 15 type; 4 to 7 region; 0 to 3 voltage class.", hextype=1,
         protect=1),
    code("u97", "Initial setting variant", "-", 1, 0, 5, [0, 1, 2, 3, 4, 5],
         "Initial-setting variant of the factory settings (region).", runlock=1),
    code("u98", "Capacity code", "-", 28, 0, 99, 16, "Capacity code of the drive.", runlock=1),
    code("u99", "Software version", "-", 14, 0, 65535, 0x0120, "Version of the drive's software.", hextype=1,
         protect=1),
    # K: keypad and model
    speed("K21", "Keypad: speed display", 0.0, "Speed shown on the keypad.", protect=0, shown=1),
    speed("K23", "Keypad: speed setting step", 1.0, "Step of the speed setting on the keypad.", shown=1),
    code("K68", "Model option", "-", 1, 0, 255, 0, "Option of the model.", shown=1),
    code("K69", "Model selector", "-", 1, 0, 2, 0, "Selects the model tables: 0 standard; 1 R model; 2 F model.",
         shown=1),
    code("K70", "Keypad: reserved 70", "-", 1, 0, 255, 0, "Reserved.", shown=0),
    code("K71", "Keypad: reserved 71", "-", 1, 0, 255, 0, "Reserved.", shown=0),
    # n: network option
    code("n00", "Network: option type", "-", 1, 0, 255, 0, "Type of the network option.", shown=1),
]


def fmt(value):
    if isinstance(value, float):
        text = ("%.3f" % value).rstrip("0")
        return text + "0" if text.endswith(".") else text
    return str(value)


# Signed formats with their scale: their limits must fit a signed raw word.
SIGNED_SCALE = {2: 1, 4: 0.1, 6: 0.01, 8: 0.001}


def record(number, c):
    letter, digits = c["name"][0], c["name"][1:]
    scale = SIGNED_SCALE.get(c["attr"])
    if scale:
        for limit in (c["lo"], c["hi"]):
            assert -32768 <= round(limit / scale) <= 32767, c["name"] + ": a limit beyond the signed raw word"
    group = GROUPS[letter]
    wclass = WRITE_CLASS.get(letter, 0)
    text = c["text"]
    for bad in ",@":
        assert bad not in c["title"] + text + c["unit"], c["name"]
    fields = [str(number), letter, str(int(digits)), str(group),
              c["title"], c["title"], text, text,
              str(c["shown"]), str(c["runlock"]), str(c["protect"]), str(c["attr"]), str(c["hextype"]),
              fmt(c["lo"]), fmt(c["hi"]), "0", c["unit"], str(c["vclass"]), str(c["cancel"]),
              str(c["lista"]), str(c["listb"])]
    fields += [fmt(v) for v in c["variants"]]
    fields += ["0"] + ["0"] * 10 + [str(wclass)]
    return ",".join(fields) + ",@"


# The other models: the codes left out and the factory settings changed.
MODELS = {
    "fnc_vx3t_1100a.csv": dict(leave_out={"F44", "K21", "K23", "n00"}, defaults={"W87": 1100}),
    "fnc_vx3t_5010a.csv": dict(leave_out=set(), defaults={"W87": 5010, "K69": 1}),
}


def definition(name, codes):
    by_name = {c["name"]: c for c in codes}
    ordered = [by_name[n] for n in SETUP] + [c for c in codes if c["name"] not in SETUP]
    headings = ["No.", "Group", "Code", "Group No.", "Title (81)", "Title", "Text (81)", "Text", "Shown",
                "Run lock", "Protect", "Attribute", "Hex", "Min", "Max", "Step", "Unit", "Voltage",
                "Cancel", "List A", "List B", "Variant 0", "Variant 1", "Variant 2", "Variant 3",
                "Variant 4", "Variant 5", "Extra"] + ["Extra %d" % i for i in range(10)] + ["Write class"]
    lines = ["%d,1,%d" % (len(ordered), len(SETUP)),
             ",".join(["1"] * len(headings)),
             ",".join(headings)]
    lines += [record(i + 1, c) for i, c in enumerate(ordered)]
    write(name, lines)


def main():
    definition("fnc_vx3t_1203a.csv", CODES)
    for name, model in MODELS.items():
        codes = [dict(c) for c in CODES if c["name"] not in model["leave_out"]]
        for c in codes:
            if c["name"] in model["defaults"]:
                c["variants"] = [model["defaults"][c["name"]]] * 6
        definition(name, codes)

    write("comment.csv", [
        "Serial link function (link 2 present).\n"
        "0: Speed and run command from the terminals\n"
        "3: Speed and run command from the RS-485 link\n"
        "14: Speed and run command from link 2,"
        "Serial link function.\n"
        "0: Speed and run command from the terminals\n"
        "3: Speed and run command from the RS-485 link,@"])

    write("FNC_PARM.INI", [
        "; Group table of the sample installation: the first record heads the user lists",
        "first,second,name",
        "1,1,Function code lists",
        "[GRP_END]"])


def write(name, lines):
    text = "\r\n".join(line.replace("\n", "\r\n") for line in lines) + "\r\n"
    with open(os.path.join(PROGRAM, name), "w", newline="") as f:
        f.write(text)


if __name__ == "__main__":
    main()
