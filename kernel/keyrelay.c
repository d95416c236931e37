// SPDX-License-Identifier: GPL-2.0
/*
 * keyrelay: input proxy for the microcontroller daemon.
 *
 * Every 16-byte input record written to the character device "krelay" is
 * reported by one of two input devices: minor 0 feeds "krelay0" (the keypad's
 * keys), minor 1 feeds "krelay1" (the microcontroller's power events, event
 * type 30). The device nodes are made by the system.
 */
#include <linux/atomic.h>
#include <linux/errno.h>
#include <linux/fs.h>
#include <linux/init.h>
#include <linux/input.h>
#include <linux/kernel.h>
#include <linux/module.h>
#include <linux/moduleparam.h>
#include <linux/sched.h>
#include <linux/string.h>
#include <linux/types.h>
#include <linux/uaccess.h>

#define KRELAY_NAME "krelay"
#define KRELAY_VERSION "1.0"
#define KRELAY_CHANNELS 2
#define KRELAY_RECORD_SIZE 16
#define KRELAY_EV_POWER 30
#define KRELAY_LAST_KEY 255

static int dbg;
module_param(dbg, int, 0444);
MODULE_PARM_DESC(dbg, "Above 0: log every open, close and written event");

static int krelay_major;
module_param(krelay_major, int, 0444);
MODULE_PARM_DESC(krelay_major, "Major number of the character device (0: chosen by the kernel)");

static struct input_dev *krelay_devices[KRELAY_CHANNELS];
static atomic_t krelay_open_count = ATOMIC_INIT(0);

static int krelay_open(struct inode *inode, struct file *file)
{
	unsigned int channel = iminor(inode);

	if (dbg > 0)
		printk(KERN_DEBUG "krelay: open( channel=%d)\n", channel);
	/* Only the two channels exist; the node may carry any minor. */
	if (channel >= KRELAY_CHANNELS)
		return -ENODEV;
	file->private_data = krelay_devices[channel];
	atomic_inc(&krelay_open_count);
	return 0;
}

/*
 * A record is time (two 32-bit words, ignored), u16 type, u16 code, s32 value
 * in host byte order. It is decoded from its bytes: the kernel's struct
 * input_event is larger on 64-bit machines.
 */
static ssize_t krelay_write(struct file *file, const char __user *buf, size_t count, loff_t *ppos)
{
	struct input_dev *dev = file->private_data;
	u8 record[KRELAY_RECORD_SIZE];
	size_t done = 0;
	u16 type, code;
	s32 value;

	if (!dev)
		return -EINVAL;
	/* Whole records only: a trailing partial record is left unconsumed. */
	if (count < KRELAY_RECORD_SIZE)
		return -EINVAL;

	while (count - done >= KRELAY_RECORD_SIZE) {
		if (copy_from_user(record, buf + done, KRELAY_RECORD_SIZE)) {
			/* Hand readers what was already reported. */
			if (done > 0)
				input_sync(dev);
			return -EFAULT;
		}
		memcpy(&type, record + 8, sizeof(type));
		memcpy(&code, record + 10, sizeof(code));
		memcpy(&value, record + 12, sizeof(value));
		if (dbg > 0)
			printk(KERN_DEBUG "%s: (%s) type=%d, code=%d, value=%d\n", __func__,
			       dev->name, type, code, value);
		input_event(dev, type, code, value);
		done += KRELAY_RECORD_SIZE;
		cond_resched();
	}
	/* The input core holds events back from readers until a report. */
	input_sync(dev);
	return done;
}

static int krelay_close(struct inode *inode, struct file *file)
{
	if (dbg > 0)
		printk(KERN_DEBUG "krelay: close\n");
	if (!file->private_data)
		return -EINVAL;
	file->private_data = NULL;
	atomic_dec(&krelay_open_count);
	return 0;
}

static const struct file_operations krelay_fops = {
	/* Holds the module while a file is open. */
	.owner = THIS_MODULE,
	.open = krelay_open,
	.write = krelay_write,
	.release = krelay_close,
};

static int __init krelay_init(void)
{
	struct input_dev *keys, *power;
	int code, result;

	keys = input_allocate_device();
	power = input_allocate_device();
	if (!keys || !power) {
		input_free_device(keys);
		input_free_device(power);
		return -ENOMEM;
	}

	keys->name = "krelay0";
	__set_bit(EV_KEY, keys->evbit);
	for (code = 1; code <= KRELAY_LAST_KEY; code++)
		__set_bit(code, keys->keybit);
	result = input_register_device(keys);
	if (result) {
		input_free_device(keys);
		input_free_device(power);
		return result;
	}

	power->name = "krelay1";
	__set_bit(KRELAY_EV_POWER, power->evbit);
	result = input_register_device(power);
	if (result) {
		input_unregister_device(keys);
		input_free_device(power);
		return result;
	}
	krelay_devices[0] = keys;
	krelay_devices[1] = power;

	result = register_chrdev(krelay_major, KRELAY_NAME, &krelay_fops);
	if (result < 0) {
		printk(KERN_WARNING "krelay: unable to register\n");
		input_unregister_device(power);
		input_unregister_device(keys);
		return -EINVAL;
	}
	if (krelay_major == 0)
		krelay_major = result;

	printk(KERN_INFO "krelay: registered major number %d\n", krelay_major);
	printk(KERN_INFO "krelay: input proxy keyrelay %s\n", KRELAY_VERSION);
	return 0;
}

static void __exit krelay_exit(void)
{
	unregister_chrdev(krelay_major, KRELAY_NAME);
	input_unregister_device(krelay_devices[1]);
	input_unregister_device(krelay_devices[0]);
}

module_init(krelay_init);
module_exit(krelay_exit);

MODULE_LICENSE("GPL");
MODULE_DESCRIPTION("Input proxy: records written to a character device become input events");
MODULE_VERSION(KRELAY_VERSION);
