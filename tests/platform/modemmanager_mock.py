'''A ModemManager with one voice modem, for the tests of the telephone line.

CreateCall adds a call object that records Start, Accept and Hangup; the test makes calls
ring, connect and end by emitting their signals itself.
'''
import dbus
from dbusmock import mockobject

BUS_NAME = 'org.freedesktop.ModemManager1'
MAIN_OBJ = '/org/freedesktop/ModemManager1'
MAIN_IFACE = 'org.freedesktop.ModemManager1'
SYSTEM_BUS = True
IS_OBJECT_MANAGER = True

MODEM = '/org/freedesktop/ModemManager1/Modem/0'

CREATE_CALL = '''
path = "/org/freedesktop/ModemManager1/Call/%d" % (len(self.made) + 1)
self.made.append(path)
objects["/org/freedesktop/ModemManager1"].AddObject(path, "org.freedesktop.ModemManager1.Call",
    {"State": dbus.Int32(1), "Number": args[0]["number"]},
    [("Start", "", "", ""), ("Accept", "", "", ""), ("Hangup", "", "", "")])
ret = dbus.ObjectPath(path)
'''

RING = '''
path = "/org/freedesktop/ModemManager1/Call/9"
objects["/org/freedesktop/ModemManager1"].AddObject(path, "org.freedesktop.ModemManager1.Call",
    {"State": dbus.Int32(3), "Number": args[0]},
    [("Start", "", "", ""), ("Accept", "", "", ""), ("Hangup", "", "", "")])
self.EmitSignal("org.freedesktop.ModemManager1.Modem.Voice", "CallAdded", "o", [dbus.ObjectPath(path)])
ret = dbus.ObjectPath(path)
'''


def load(mock, parameters):
    mock.AddObject(MODEM, 'org.freedesktop.ModemManager1.Modem',
                   {'State': dbus.Int32(parameters.get('State', 11)), 'Manufacturer': 'Acme',
                    'Model': 'Voice 1', 'PrimaryPort': 'ttyUSB2'}, [])
    modem = mockobject.objects[MODEM]
    modem.made = []
    modem.AddProperties('org.freedesktop.ModemManager1.Modem.Voice',
                        {'Calls': dbus.Array([], signature='o'), 'EmergencyOnly': False})
    modem.AddMethods('org.freedesktop.ModemManager1.Modem.Voice', [
        ('CreateCall', 'a{sv}', 'o', CREATE_CALL),
        ('DeleteCall', 'o', '', ''),
    ])
    # The test's own handle: a call comes in from this number.
    modem.AddMethods('org.zentick.Test', [('Ring', 's', 'o', RING)])
